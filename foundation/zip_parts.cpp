/*
 * Reads and writes a zip archive whole and in memory, as a list of named parts with their data and
 * packed time and date. ReadZipParts loads the file into one string and finds the end record. It
 * walks the central directory, follows each entry to its local header, copies stored data or
 * inflates deflated data, and checks each part's CRC-32. WriteZipParts deflates each part and
 * appends its local header and data to one buffer while building the matching central entry in
 * another. It then appends the directory and an end record and writes the result in a single pass.
 */
#include "foundation/zip_parts.h"

#include <zlib.h>

#include <fstream>
#include <iterator>
#include <limits>

namespace kovex {

namespace {

// The signatures of the local header, the central directory entry and the end record, as
// little-endian 32-bit values.
constexpr uint32_t kLocal = 0x04034b50, kCentral = 0x02014b50, kEnd = 0x06054b50;

// Appends the low 16 bits low byte first: 0x0214 gives the bytes 0x14, 0x02.
void Put16(std::string& out, uint32_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}

void Put32(std::string& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

uint32_t Crc(const std::string& s) {
  return static_cast<uint32_t>(
      crc32(0L, reinterpret_cast<const Bytef*>(s.data()), static_cast<uInt>(s.size())));
}

bool Deflate(const std::string& in, std::string& out) {
  z_stream s{};
  // Negative window bits select raw deflate, with no zlib header or trailer, which is the form zip
  // entries hold.
  if (deflateInit2(&s, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) !=
      Z_OK)
    return false;
  // deflateBound caps what one Z_FINISH call can emit for this input, so a single call suffices;
  // out is then cut to total_out.
  out.resize(deflateBound(&s, static_cast<uLong>(in.size())));
  s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  s.avail_in = static_cast<uInt>(in.size());
  s.next_out = reinterpret_cast<Bytef*>(out.data());
  s.avail_out = static_cast<uInt>(out.size());
  const bool done = deflate(&s, Z_FINISH) == Z_STREAM_END;
  out.resize(s.total_out);
  deflateEnd(&s);
  return done;
}

bool Inflate(const char* in, uint32_t packed, uint32_t size, std::string& out) {
  out.resize(size);
  z_stream s{};
  s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in));
  s.avail_in = packed;
  s.next_out = reinterpret_cast<Bytef*>(out.data());
  s.avail_out = size;
  // A part of no bytes may come without a single deflate block.
  if (size == 0 && packed == 0) return true;
  // The stream must end and fill exactly the size the directory gives; a short or failed stream
  // fails the part.
  const bool done = inflateInit2(&s, -MAX_WBITS) == Z_OK && inflate(&s, Z_FINISH) == Z_STREAM_END &&
                    s.total_out == size;
  inflateEnd(&s);
  return done;
}

}  // namespace

// The central directory lists every part: its name, method (stored or
// deflated), sizes, time and the offset of its local header.
bool ReadZipParts(const std::string& path, std::vector<ZipPart>& parts) {
  parts.clear();
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  const std::string z((std::istreambuf_iterator<char>(in)), {});
  const auto u16 = [&](size_t at) -> uint32_t {
    return at + 2 <= z.size() ? static_cast<uint8_t>(z[at]) | static_cast<uint8_t>(z[at + 1]) << 8
                              : 0;
  };
  const auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
  // An end record is at least 22 bytes, so the backward search starts 22 bytes before the end and
  // still finds the record when an archive comment follows it.
  const size_t end = z.size() < 22 ? std::string::npos : z.rfind("PK\x05\x06", z.size() - 22);
  if (end == std::string::npos) return false;
  // The end record holds the directory's offset at 16 and its entry count at 10.
  size_t at = u32(end + 16);
  for (uint32_t n = u16(end + 10); n > 0; --n) {
    if (at + 46 > z.size() || u32(at) != kCentral) return false;
    const uint32_t method = u16(at + 10), packed = u32(at + 20), size = u32(at + 24),
                   crc = u32(at + 16), local = u32(at + 42), name_length = u16(at + 28);
    if (at + 46 + name_length > z.size()) return false;
    ZipPart part;
    part.name = z.substr(at + 46, name_length);
    part.time = static_cast<uint16_t>(u16(at + 12));
    part.date = static_cast<uint16_t>(u16(at + 14));
    // Steps past the name, extra field and comment to the next entry.
    at += 46 + name_length + u16(at + 30) + u16(at + 32);
    // The data starts after the local header's own name and extra lengths, which may differ from
    // the central entry's.
    const size_t data = size_t{local} + 30 + u16(size_t{local} + 26) + u16(size_t{local} + 28);
    if (u32(local) != kLocal || data + packed > z.size()) return false;
    // Method 0 is stored and 8 is deflated; any other method fails the whole read.
    if (method == 0)
      part.data = z.substr(data, packed);
    else if (method != 8 || !Inflate(z.data() + data, packed, size, part.data))
      return false;
    // The CRC is checked against the decoded bytes, not the packed ones.
    if (Crc(part.data) != crc) return false;
    parts.push_back(std::move(part));
  }
  return true;
}

bool WriteZipParts(const std::string& path, const std::vector<ZipPart>& parts) {
  constexpr size_t kMax = std::numeric_limits<uint32_t>::max();
  std::string out, directory;
  for (const ZipPart& part : parts) {
    std::string packed;
    // Without zip64, sizes and offsets must fit in 32 bits and names in 16.
    if (part.data.size() >= kMax || part.name.size() > 0xFFFF || !Deflate(part.data, packed) ||
        out.size() >= kMax)
      return false;
    const uint32_t offset = static_cast<uint32_t>(out.size());
    // Version 2.0, no flags, deflated; the central entry repeats the local
    // header's fields with its own offset.
    std::string fields;
    // These fields run from version needed through extra length in the same order in both headers,
    // so the central entry reuses them.
    for (uint32_t v : {20u, 0u, 8u, uint32_t{part.time}, uint32_t{part.date}})
      Put16(fields, v);
    Put32(fields, Crc(part.data));
    Put32(fields, static_cast<uint32_t>(packed.size()));
    Put32(fields, static_cast<uint32_t>(part.data.size()));
    Put16(fields, static_cast<uint32_t>(part.name.size()));
    Put16(fields, 0);  // no extra field
    Put32(out, kLocal);
    out += fields + part.name + packed;
    Put32(directory, kCentral);
    Put16(directory, 20);  // made by version 2.0
    directory += fields;
    for (uint32_t v : {0u, 0u, 0u})  // no comment, disk 0, no internal attributes
      Put16(directory, v);
    Put32(directory, 0);  // no external attributes
    Put32(directory, offset);
    directory += part.name;
  }
  // The end record's counts are 16-bit, and its size and offset are 32-bit.
  if (out.size() >= kMax || directory.size() >= kMax || parts.size() > 0xFFFF) return false;
  const uint32_t start = static_cast<uint32_t>(out.size());
  out += directory;
  Put32(out, kEnd);
  Put16(out, 0);  // this disk
  Put16(out, 0);  // the directory's disk
  Put16(out, static_cast<uint32_t>(parts.size()));
  Put16(out, static_cast<uint32_t>(parts.size()));
  Put32(out, static_cast<uint32_t>(directory.size()));
  Put32(out, start);
  Put16(out, 0);  // no comment
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(out.data(), static_cast<std::streamsize>(out.size()));
  file.close();
  // Reports false if opening, writing or closing the file failed.
  return static_cast<bool>(file);
}

}  // namespace kovex
