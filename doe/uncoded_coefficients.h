// Coefficients of a two-level model on the factors' own settings, expanded
// exactly from those on the coded levels: with x = centre + half x c for
// every run, a product of coded levels is a polynomial in the settings, and a
// model that holds, with every term, each term made of a part of its factors
// (the constant included) spans the same columns on either scale.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace kovex {

// A factor's settings as centre + half x coded level.
struct SettingScale {
  double centre = 0, half = 1;
};

// The scale of a factor whose settings v (n values) lie exactly on centre +
// half x c at the coded levels c (coded[i x stride], -1, 0 or 1): the low
// runs all at one setting, the high runs all at another, and the runs coded
// 0 (if any) at the midpoint of the two. None where a run lies elsewhere or
// a level has no run.
std::optional<SettingScale> ExactSettingScale(const std::vector<double>& v, const int8_t* coded,
                                              long stride);

// The coefficients on the settings (out, along the model columns) of the
// model whose coded coefficients are coef: column 0 the constant, column j a
// product of the coded levels of the factors factors[j] (0-based into scale)
// where is_term[j], and any other column (blocks, curvature) the same on
// either scale. False (out untouched) where the model lacks a term made of a
// part of a term's factors, a term repeats a factor or another term, or a
// coefficient is not finite.
bool ExpandCodedCoefficients(const std::vector<double>& coef,
                             const std::vector<std::vector<long>>& factors,
                             const std::vector<char>& is_term,
                             const std::vector<SettingScale>& scale, std::vector<double>& out);

}  // namespace kovex
