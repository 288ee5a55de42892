// The option texts of the life-data methods and the warning of one that falls
// back on another text. The public methods call one another (ParaAnalysis
// calls Para_LS and the tables, ALTOutput and LDROutput call ParaAnalysis), so
// only the outermost call on this thread warns, naming its own parameters:
// the caller passed the text once and hears of it once.
#pragma once

#include <string>

namespace kovex {

// Alive for the length of a public life-data method's call.
class LifeOptions {
 public:
  LifeOptions();
  ~LifeOptions();
  LifeOptions(const LifeOptions&) = delete;
  LifeOptions& operator=(const LifeOptions&) = delete;

  // Each warns, in the outermost call only, where the text is not one the
  // parameter recognises; does: what the method does instead.
  void Dist(const char* where, const std::string& dist, const std::string& does) const;
  void PMtd(const std::string& pMtd) const;
  void Estimate(const std::string& estimate) const;
  void Accf(const std::string& accf) const;
  // Whether this is the outermost call on this thread (the one the caller
  // made): an inner call leaves its words to it.
  bool Outermost() const { return outermost_; }

  // What ALTOutput does with an accf it does not recognise: with x = 0 for
  // every stress the stress coefficient has no information, so the model's
  // fit never passes.
  static constexpr const char* kNoStressEffect =
      "x = 0 for every stress, so the model cannot be fitted: the fits of the separate levels are "
      "written, then the message \"Cannot Find solution\" and no model table";

 private:
  bool outermost_;
};

}  // namespace kovex
