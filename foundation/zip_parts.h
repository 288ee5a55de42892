// The parts of a zip file, as a workbook is packed: read and written whole,
// in process (stored or deflated parts, no zip64).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kovex {

struct ZipPart {
  std::string name;
  std::string data;
  uint16_t time = 0, date = 0;  // the modification time, in the zip file's own form
};

// Every part of the zip file at path, in the order of its directory; false
// when the file cannot be read or is no zip file of that kind.
bool ReadZipParts(const std::string& path, std::vector<ZipPart>& parts);

// The parts, deflated, as a zip file at path (written over); false when it
// cannot be written or a part is beyond the plain format's 4 GB.
bool WriteZipParts(const std::string& path, const std::vector<ZipPart>& parts);

}  // namespace kovex
