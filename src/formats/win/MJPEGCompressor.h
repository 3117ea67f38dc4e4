// A Motion-JPEG video compressor ('MJPG'), installed for this process only, so that the AVI
// writer and its codec dialog offer it. Each frame, a 24-bit bottom-up DIB, becomes one
// complete baseline JPEG with its Huffman tables, a key frame that common players read, at
// the codec quality 0..10000 mapped onto libjpeg's 1..100.
#pragma once
#include <cstdint>

inline constexpr uint32_t MJPEGFourCC = 'M' | 'J' << 8 | 'P' << 16 | uint32_t{'G'} << 24;
inline constexpr uint32_t MJPEGDefaultQuality = 7500;

// libjpeg's quality (1..100) for a codec quality: 0..10000 (more is taken as 10000), or the
// codec's default for ICQUALITY_DEFAULT.
int32_t JPEGQualityOf(uint32_t CodecQuality);

// Start-up work: installs the compressor (again: nothing); without libjpeg in the build it
// does nothing. Shut-down work: removes it.
void InitMJPEGCompressor();
void DoneMJPEGCompressor();
