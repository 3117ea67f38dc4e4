// zlib as an independent oracle for the compression tests (host tree only).
#pragma once
#if GLIM_HAVE_ZLIB
#include <zlib.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

// Raw deflate (no zlib header) of In.
inline std::vector<uint8_t> ZlibDeflateRaw(const std::vector<uint8_t>& In, int Level, int Strategy = Z_DEFAULT_STRATEGY) {
  z_stream z{};
  if (deflateInit2(&z, Level, Z_DEFLATED, -15, 8, Strategy) != Z_OK) throw std::runtime_error("deflateInit2");
  std::vector<uint8_t> out(deflateBound(&z, uLong(In.size())) + 16);
  z.next_in = const_cast<Bytef*>(In.data());
  z.avail_in = uInt(In.size());
  z.next_out = out.data();
  z.avail_out = uInt(out.size());
  const int rc = deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  if (rc != Z_STREAM_END) throw std::runtime_error("deflate");
  return out;
}

// Raw deflate inflated from the start of In: whether the final block ended, the bytes up to
// there and the input bytes that held them, or zlib's word for what it found wrong.
struct TZlibInflated {
  bool Ended = false;
  std::vector<uint8_t> Out;
  size_t Consumed = 0;
  std::string Message;
};

inline TZlibInflated ZlibInflateRawPrefix(const std::vector<uint8_t>& In) {
  TZlibInflated r;
  z_stream z{};
  if (inflateInit2(&z, -15) != Z_OK) return r;
  z.next_in = const_cast<Bytef*>(In.data());
  z.avail_in = uInt(In.size());
  uint8_t buf[65536];
  int rc;
  do {
    z.next_out = buf;
    z.avail_out = sizeof buf;
    rc = inflate(&z, Z_NO_FLUSH);
    r.Out.insert(r.Out.end(), buf, buf + (sizeof buf - z.avail_out));
  } while (rc == Z_OK);
  r.Ended = rc == Z_STREAM_END;
  r.Consumed = In.size() - z.avail_in;
  if (z.msg) r.Message = z.msg;
  inflateEnd(&z);
  return r;
}

// Inflates raw deflate; false when zlib finds the data invalid or incomplete, or when bytes
// follow the end of the stream.
inline bool ZlibInflateRaw(const std::vector<uint8_t>& In, std::vector<uint8_t>& Out) {
  TZlibInflated r = ZlibInflateRawPrefix(In);
  Out = std::move(r.Out);
  return r.Ended && r.Consumed == In.size();
}
#endif
