/*
 * Maps a relationship's exact name, or the part after '|' in a model name, to the enum, and turns
 * a stress into the regressor x of the location.
 */
#include "lifedata_engine/stress_relationship.h"

#include "foundation/arith.h"

namespace kovex {

StressRelationship StressRelationshipNamed(const std::string& accf) {
  if (accf == "Linear") return StressRelationship::Linear;
  if (accf == "Arrhenius") return StressRelationship::Arrhenius;
  if (accf == "Inverse Temp") return StressRelationship::InverseTemp;
  if (accf == "Ln(Power)") return StressRelationship::LnPower;
  return StressRelationship::None;
}

// Containment is tested in this order, so "Weibull|Arrhenius|Linear" gives Linear.
StressRelationship StressRelationshipOfModel(const std::string& model) {
  if (model.find("|Linear") != std::string::npos) return StressRelationship::Linear;
  if (model.find("|Arrhenius") != std::string::npos) return StressRelationship::Arrhenius;
  if (model.find("|Inverse Temp") != std::string::npos) return StressRelationship::InverseTemp;
  if (model.find("|Ln(Power)") != std::string::npos) return StressRelationship::LnPower;
  return StressRelationship::None;
}

double TransformStress(StressRelationship rel, double s) {
  switch (rel) {
    case StressRelationship::Linear:
      return s;
    case StressRelationship::Arrhenius:
      // For example, s = 100 gives 11604.83 / 373.16 ≈ 31.10.
      return Div(11604.83, s + 273.16);
    case StressRelationship::InverseTemp:
      return Div(1, s + 273.16);
    case StressRelationship::LnPower:
      return Log(s);
    case StressRelationship::None:
      break;
  }
  // None falls through to here, so b1 times x adds nothing to the location.
  return 0;
}

}  // namespace kovex
