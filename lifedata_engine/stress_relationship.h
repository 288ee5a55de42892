// The stress relationships of the accelerated-life model: the transform x =
// g(s) of a stress s on which the location b0 + b1 x depends. The likelihood
// and the accelerated life test analysis share it, so that a stress is
// transformed the same way when the model is fitted and when its tables are
// formed.
//
//   "Linear"        x = s
//   "Arrhenius"     x = 11604.83 / (s + 273.16)   (s in degrees Celsius)
//   "Inverse Temp"  x = 1 / (s + 273.16)
//   "Ln(Power)"     x = ln s
#pragma once

#include <string>

namespace kovex {

enum class StressRelationship { None, Linear, Arrhenius, InverseTemp, LnPower };

// The relationship named exactly (case-sensitive) by accf; None otherwise.
StressRelationship StressRelationshipNamed(const std::string& accf);

// The relationship of a model name "<distribution>|<relationship>", found by
// containment of "|Linear", "|Arrhenius", "|Inverse Temp" or "|Ln(Power)" in
// this order; None when none is contained.
StressRelationship StressRelationshipOfModel(const std::string& model);

// x = g(s); 0 for None. Raises 11 for s = -273.16 with the temperature forms
// and 5 for s <= 0 with "Ln(Power)".
double TransformStress(StressRelationship rel, double s);

}  // namespace kovex
