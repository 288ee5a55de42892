// R data sets for the ordinal and nominal tests: mtcars (gear, mpg) and
// iris (Species, Sepal.Width).
#pragma once

namespace kovex::testing::multinomial {

// Response for the ordinal tests: 32 rows that hold only the codes 3, 4 and 5, index-aligned with
// mtcars_mpg. The ordinal test remaps each value through code[v - 3], so any other code would
// index outside its three-entry table.
inline constexpr double mtcars_gear[32] = {4, 4, 4, 3, 3, 3, 3, 4, 4, 4, 4, 3, 3, 3, 3, 3,
                                           3, 4, 4, 4, 3, 3, 3, 3, 3, 4, 5, 5, 5, 5, 5, 4};
// Single predictor for the ordinal fits, one value per row of mtcars_gear. Gear() and Mpg() copy
// exactly 32 entries, so both arrays must keep that length. The 25 distinct values here set the
// pattern count behind the 47 degrees of freedom the test expects.
inline constexpr double mtcars_mpg[32] = {
    21,   21,   22.8, 21.4, 18.7, 18.1, 14.3, 24.4, 22.8, 19.2, 17.8, 16.4, 17.3, 15.2, 10.4, 10.4,
    14.7, 32.4, 30.4, 33.9, 21.5, 15.5, 15.2, 13.3, 19.2, 27.3, 26,   30.4, 15.8, 19.7, 15,   21.4};
// Nominal response of 150 rows in three consecutive blocks of 50, index-aligned with
// iris_sepal_width. Levels are compared as texts, so the spelling and case here decide the level
// names the fit reports in Yname.
inline const char* const iris_species[150] = {
    "setosa",     "setosa",     "setosa",     "setosa",     "setosa",     "setosa",
    "setosa",     "setosa",     "setosa",     "setosa",     "setosa",     "setosa",
    "setosa",     "setosa",     "setosa",     "setosa",     "setosa",     "setosa",
    "setosa",     "setosa",     "setosa",     "setosa",     "setosa",     "setosa",
    "setosa",     "setosa",     "setosa",     "setosa",     "setosa",     "setosa",
    "setosa",     "setosa",     "setosa",     "setosa",     "setosa",     "setosa",
    "setosa",     "setosa",     "setosa",     "setosa",     "setosa",     "setosa",
    "setosa",     "setosa",     "setosa",     "setosa",     "setosa",     "setosa",
    "setosa",     "setosa",     "versicolor", "versicolor", "versicolor", "versicolor",
    "versicolor", "versicolor", "versicolor", "versicolor", "versicolor", "versicolor",
    "versicolor", "versicolor", "versicolor", "versicolor", "versicolor", "versicolor",
    "versicolor", "versicolor", "versicolor", "versicolor", "versicolor", "versicolor",
    "versicolor", "versicolor", "versicolor", "versicolor", "versicolor", "versicolor",
    "versicolor", "versicolor", "versicolor", "versicolor", "versicolor", "versicolor",
    "versicolor", "versicolor", "versicolor", "versicolor", "versicolor", "versicolor",
    "versicolor", "versicolor", "versicolor", "versicolor", "versicolor", "versicolor",
    "versicolor", "versicolor", "versicolor", "versicolor", "virginica",  "virginica",
    "virginica",  "virginica",  "virginica",  "virginica",  "virginica",  "virginica",
    "virginica",  "virginica",  "virginica",  "virginica",  "virginica",  "virginica",
    "virginica",  "virginica",  "virginica",  "virginica",  "virginica",  "virginica",
    "virginica",  "virginica",  "virginica",  "virginica",  "virginica",  "virginica",
    "virginica",  "virginica",  "virginica",  "virginica",  "virginica",  "virginica",
    "virginica",  "virginica",  "virginica",  "virginica",  "virginica",  "virginica",
    "virginica",  "virginica",  "virginica",  "virginica",  "virginica",  "virginica",
    "virginica",  "virginica",  "virginica",  "virginica",  "virginica",  "virginica"};
// Predictor paired row by row with iris_species. Its 23 distinct values are the covariate patterns
// J that yield 2 * 23 - 4 = 42 degrees of freedom in the nominal test.
inline constexpr double iris_sepal_width[150] = {
    3.5, 3,   3.2, 3.1, 3.6, 3.9, 3.4, 3.4, 2.9, 3.1, 3.7, 3.4, 3,   3,   4,   4.4, 3.9, 3.5, 3.8,
    3.8, 3.4, 3.7, 3.6, 3.3, 3.4, 3,   3.4, 3.5, 3.4, 3.2, 3.1, 3.4, 4.1, 4.2, 3.1, 3.2, 3.5, 3.6,
    3,   3.4, 3.5, 2.3, 3.2, 3.5, 3.8, 3,   3.8, 3.2, 3.7, 3.3, 3.2, 3.2, 3.1, 2.3, 2.8, 2.8, 3.3,
    2.4, 2.9, 2.7, 2,   3,   2.2, 2.9, 2.9, 3.1, 3,   2.7, 2.2, 2.5, 3.2, 2.8, 2.5, 2.8, 2.9, 3,
    2.8, 3,   2.9, 2.6, 2.4, 2.4, 2.7, 2.7, 3,   3.4, 3.1, 2.3, 3,   2.5, 2.6, 3,   2.6, 2.3, 2.7,
    3,   2.9, 2.9, 2.5, 2.8, 3.3, 2.7, 3,   2.9, 3,   3,   2.5, 2.9, 2.5, 3.6, 3.2, 2.7, 3,   2.5,
    2.8, 3.2, 3,   3.8, 2.6, 2.2, 3.2, 2.8, 2.8, 2.7, 3.3, 3.2, 2.8, 3,   2.8, 3,   2.8, 3.8, 2.8,
    2.8, 2.6, 3,   3.4, 3.1, 3,   3.1, 3.1, 3.1, 2.7, 3.2, 3.3, 3,   2.5, 3,   3.4, 3};

}  // namespace kovex::testing::multinomial
