/*
 * Registers yTemplate with the dispatcher when static objects are initialised. Parameter
 * descriptions shared by several methods are built once as constants and reused, and then a single
 * builder chain declares each method with its parameters, each followed by the Summary that
 * describes it. As the registered texts describe, PassSheet binds the worksheet and the draw
 * builders then draw in it. SuperFormat and Superborder take the worksheet, range and fill through
 * the shared constants, while AddComment and AddListVad declare their own tWS and tcell.
 */
#include "server/dispatch.h"
#include "templates/yTemplate.h"

namespace kovex {
namespace {

// Shared by SuperFormat and Superborder so that both document the worksheet parameter under the
// same name nWS; it has no default value.
const P Sheet = P("nWS").Doc("The worksheet to format (kovex call --xlsx hands one over)");
// Also shared by SuperFormat and Superborder; the address is a range in A1 form, while
// AddComment's tcell must name one cell.
const P Cells = P("selectedcells").Doc("The cells, as an A1 address (\"B2:D5\")");
// The default is written as int16_t{-1}, so the literal has that 16-bit type rather than int. It
// is shared by SuperFormat and Superborder, so both document a negative value the same way: no
// fill, and an existing fill is removed.
const P Colour = P("interiorColour", int16_t{-1})
                     .Doc("Fill colour as a palette index (0 to 56)")
                     .Empty("-1 (any negative value): no fill, an existing fill is removed");

// Unlike yRunTest, this class is registered with attaches set to false. PassSheet is the only
// member registered as a property put (MemberKind::PropertyPut), while every other member is a
// plain method. Defaults are given in the chain itself: SuperFormat has outline on, fill -1, 8
// points, not bold, Left/Top, wrap on and no value, and AddListVad's v1 to v10 default to "", with
// empty values documented as skipped.
const bool registered =
    ClassBuilder<yTemplate>("yTemplate", /*attaches=*/false)
        .Header("templates/yTemplate.h")
        .About(
            "Improvement-tool planning sheets built in a worksheet: cause-and-effect matrix, "
            "pairwise comparison, Pugh matrix and house of quality, with the formatting "
            "procedures they use. Run the builders with kovex call --xlsx OUT.xlsx; they "
            "return nothing and never fail (a step the sheet refuses is skipped).")
        .Method("PassSheet", &yTemplate::PassSheet,
                {P("sheet").Doc("The worksheet the builders draw in")}, MemberKind::PropertyPut)
        .Summary(
            "Binds the worksheet that drawCNEM, drawPairwise, drawPugh and drawQFD draw in "
            "(kovex call --xlsx does this).")
        .Method("drawCNEM", &yTemplate::drawCNEM,
                {P("NC").Doc("Number of key process outputs (columns, up to 254)"),
                 P("nr").Doc("Number of process steps or inputs (rows)")})
        .Summary(
            "Cause-and-effect matrix: outputs with importance ratings across, steps or "
            "inputs down, scores 1/3/9 from drop-down lists and a total per row.")
        .Method("drawPairwise", &yTemplate::drawPairwise,
                {P("NP").Doc("Number of factors to compare pairwise")})
        .Summary(
            "Pairwise comparison grid (\"Much more\" ... \"Much less\") with priority, "
            "percentage, rank and a bar per factor.")
        .Method("drawPugh", &yTemplate::drawPugh,
                {P("NC").Doc("Number of alternative solutions (besides the baseline)"),
                 P("nr").Doc("Number of criteria")})
        .Summary(
            "Pugh matrix: criteria with priorities down, a baseline and the alternatives "
            "across, ratings -9/-3/0/3/9 and net scores.")
        .Method("drawQFD", &yTemplate::drawQFD,
                {P("NC").Doc("Number of critical-to-quality characteristics (CTQ columns)"),
                 P("nr").Doc("Number of customer requirements (VOC rows)"),
                 P("roomD").Doc("True: keep the benchmarking columns"),
                 P("roomE").Doc("True: keep the Unit, Target and Difficulty Rating rows"),
                 P("roomF").Doc("True: keep the correlation roof")})
        .Summary(
            "House of quality: relationship matrix (1/3/9), correlation roof, goals, "
            "importance formulas, and optional benchmarking and target rooms.")
        .Method("SuperFormat", &yTemplate::SuperFormat,
                {Sheet, Cells,
                 P("aborder", true)
                     .Doc("True: thin outline, no diagonals, no inside vertical lines; false: "
                          "borders unchanged"),
                 Colour, P("fontsize", 8.0).Doc("Font size").Unit("points"),
                 P("aBold", false).Doc("Bold font"),
                 P("Halignment", "Left")
                     .Doc("Horizontal alignment")
                     .Texts({"Left", "Right", "Center"})
                     .FallsBack("the alignment is left unchanged")
                     .OrEmpty()
                     .Empty("any other text leaves the alignment unchanged"),
                 P("Valignment", "Top")
                     .Doc("Vertical alignment")
                     .Texts({"Top", "Bottom", "Center"})
                     .FallsBack("the alignment is left unchanged")
                     .OrEmpty()
                     .Empty("any other text leaves the alignment unchanged"),
                 P("wraptext", true).Doc("Wrap text in the cells"),
                 P("inputtext", "")
                     .Doc("Value to write; a text starting with \"=\" is a formula")
                     .Empty("\"\": the value is left unchanged")})
        .Summary(
            "Formats a range: Arial font, size, bold, wrapping, alignment, fill, outline "
            "and optionally a value.")
        .Method("AddComment", &yTemplate::AddComment,
                {P("tWS").Doc("The worksheet"), P("tcell").Doc("One cell, as an A1 address"),
                 P("stext").Doc("Text of the comment"),
                 P("dwidth").Doc("Width of the comment box").Unit("points"),
                 P("dheight").Doc("Height of the comment box").Unit("points")})
        .Summary("Adds a comment (Arial 8) to a cell; a cell that already has one keeps it.")
        .Method("AddListVad", &yTemplate::AddListVad,
                {P("tWS").Doc("The worksheet"), P("tcell").Doc("The cells, as an A1 address"),
                 P("v1", "").Doc("First list value (a value holding commas gives several)"),
                 P("v2", "").Doc("List value 2 (\"\" skipped)"),
                 P("v3", "").Doc("List value 3 (\"\" skipped)"),
                 P("v4", "").Doc("List value 4 (\"\" skipped)"),
                 P("v5", "").Doc("List value 5 (\"\" skipped)"),
                 P("v6", "").Doc("List value 6 (\"\" skipped)"),
                 P("v7", "").Doc("List value 7 (\"\" skipped)"),
                 P("v8", "").Doc("List value 8 (\"\" skipped)"),
                 P("v9", "").Doc("List value 9 (\"\" skipped)"),
                 P("v10", "").Doc("List value 10 (\"\" skipped)")})
        .Summary(
            "Restricts the cells to a drop-down list of the given values (other entries "
            "are refused with \"Invalid input\").")
        .Method("Superborder", &yTemplate::Superborder,
                {Sheet, Cells, Colour,
                 P("intborder", false)
                     .Doc("True: continuous inside lines; false: inside lines removed")})
        .Summary("Fills a range and draws a thin outline, with or without inside lines.")
        .Register();

}  // namespace
}  // namespace kovex
