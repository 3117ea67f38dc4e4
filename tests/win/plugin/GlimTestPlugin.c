/* A small image plug-in for the tests of the plug-in bridge: the "GTP" format, a header and
   the plug-in record's pixels as they are. The header carries the result code that loading
   returns and flags that make the image damaged, so that the tests can drive every path.

   File: "GTP\0", int32 result code, int32 pixel format, int32 width, int32 height,
   int32 flags (1: a 768-byte palette follows, 2: hand out no pixels), then the pixel bytes. */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

typedef struct {
  int32_t Width, Height, BytesPerLine, PixelFormat;
  uint8_t* Pixels;
  uint8_t* Palette;
  int32_t Reserved;
} TImageContainer;

enum { FlagPalette = 1, FlagNoPixels = 2, HeaderSize = 24, PaletteBytes = 768 };

static int32_t FreeCount, SaveCount;
static char LastFormat[300];

static void Put32(uint8_t* p, int32_t v) { memcpy(p, &v, 4); }
static int32_t Get32(const uint8_t* p) {
  int32_t v;
  memcpy(&v, p, 4);
  return v;
}

int32_t __stdcall LibLoadImage(char* FileName, char* Format, TImageContainer* Image) {
  strncpy(LastFormat, Format, sizeof LastFormat - 1);
  FILE* f = fopen(FileName, "rb");
  if (!f) return 2;
  uint8_t h[HeaderSize];
  if (fread(h, 1, HeaderSize, f) != HeaderSize || memcmp(h, "GTP", 4) != 0) {
    fclose(f);
    return 3;
  }
  const int32_t code = Get32(h + 4), flags = Get32(h + 20);
  if (code != 0) {
    fclose(f);
    return code;
  }
  memset(Image, 0, sizeof *Image);
  Image->PixelFormat = Get32(h + 8);
  Image->Width = Get32(h + 12);
  Image->Height = Get32(h + 16);
  if (flags & FlagPalette) {
    Image->Palette = malloc(PaletteBytes);
    if (fread(Image->Palette, 1, PaletteBytes, f) != PaletteBytes) {
      fclose(f);
      return 3;
    }
  }
  const long start = ftell(f);
  fseek(f, 0, SEEK_END);
  const long size = ftell(f) - start;
  fseek(f, start, SEEK_SET);
  Image->Pixels = malloc(size > 0 ? (size_t)size : 1);
  if (fread(Image->Pixels, 1, (size_t)size, f) != (size_t)size) {
    fclose(f);
    return 3;
  }
  fclose(f);
  if (flags & FlagNoPixels) {
    free(Image->Pixels);
    Image->Pixels = NULL;
  }
  return 0;
}

int32_t __stdcall LibSaveImage(char* FileName, char* Format, TImageContainer* Image) {
  strncpy(LastFormat, Format, sizeof LastFormat - 1);
  ++SaveCount;
  if (strstr(FileName, "fail7")) return 7;
  FILE* f = fopen(FileName, "wb");
  if (!f) return 2;
  uint8_t h[HeaderSize] = {'G', 'T', 'P', 0};
  Put32(h + 8, Image->PixelFormat);
  Put32(h + 12, Image->Width);
  Put32(h + 16, Image->Height);
  Put32(h + 20, Image->Palette ? FlagPalette : 0);
  fwrite(h, 1, HeaderSize, f);
  if (Image->Palette) fwrite(Image->Palette, 1, PaletteBytes, f);
  fwrite(Image->Pixels, 1, (size_t)Image->BytesPerLine * (size_t)Image->Height, f);
  return fclose(f) == 0 ? 0 : 5;
}

int32_t __stdcall LibFreeImage(TImageContainer* Image) {
  ++FreeCount;
  free(Image->Pixels);
  free(Image->Palette);
  Image->Pixels = Image->Palette = NULL;
  return 0;
}

/* The same extension three times, in two cases. */
char* __stdcall LibGetLoadFilter(void) { return "Glim test picture (*.gtp)|*.gtp;*.GTP"; }
char* __stdcall LibGetSaveFilter(void) { return "Glim test picture (*.gtp)|*.gtp"; }

/* For the tests: how often FreeImage and SaveImage ran, and the last format text. */
int32_t __stdcall TestFreeCount(void) { return FreeCount; }
int32_t __stdcall TestSaveCount(void) { return SaveCount; }
const char* __stdcall TestLastFormat(void) { return LastFormat; }
