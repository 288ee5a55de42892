#include "server/dispatch.h"
#include "templates/yTemplate.h"

namespace kovex {
namespace {

const bool registered =
    ClassBuilder<yTemplate>("yTemplate", /*attaches=*/false)
        .Method("PassSheet", &yTemplate::PassSheet, {P("sheet")}, MemberKind::PropertyPut)
        .Method("drawCNEM", &yTemplate::drawCNEM, {P("NC"), P("nr")})
        .Method("drawPairwise", &yTemplate::drawPairwise, {P("NP")})
        .Method("drawPugh", &yTemplate::drawPugh, {P("NC"), P("nr")})
        .Method("drawQFD", &yTemplate::drawQFD,
                {P("NC"), P("nr"), P("roomD"), P("roomE"), P("roomF")})
        .Method("SuperFormat", &yTemplate::SuperFormat,
                {P("nWS"), P("selectedcells"), P("aborder", true), P("interiorColour", int16_t{-1}),
                 P("fontsize", 8.0), P("aBold", false), P("Halignment", "Left"),
                 P("Valignment", "Top"), P("wraptext", true), P("inputtext", "")})
        .Method("AddComment", &yTemplate::AddComment,
                {P("tWS"), P("tcell"), P("stext"), P("dwidth"), P("dheight")})
        .Method("AddListVad", &yTemplate::AddListVad,
                {P("tWS"), P("tcell"), P("v1", ""), P("v2", ""), P("v3", ""), P("v4", ""),
                 P("v5", ""), P("v6", ""), P("v7", ""), P("v8", ""), P("v9", ""), P("v10", "")})
        .Method(
            "Superborder", &yTemplate::Superborder,
            {P("nWS"), P("selectedcells"), P("interiorColour", int16_t{-1}), P("intborder", false)})
        .Register();

}  // namespace
}  // namespace kovex
