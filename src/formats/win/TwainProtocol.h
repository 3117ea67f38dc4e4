/* The records, triplets and codes of the TWAIN protocol that scanning uses, with the
   standard's values and its 2-byte packing. Plain C: the tests' data source shares it. */
#pragma once
#include <windows.h>
#include <stdint.h>

#pragma pack(push, 2)
typedef struct {
  uint16_t MajorNum, MinorNum, Language, Country;
  char Info[34];
} TW_VERSION;

typedef struct {
  uint32_t Id;
  TW_VERSION Version;
  uint16_t ProtocolMajor, ProtocolMinor;
  uint32_t SupportedGroups;
  char Manufacturer[34], ProductFamily[34], ProductName[34];
} TW_IDENTITY;

typedef struct {
  uint16_t ShowUI, ModalUI;
  HWND hParent;
} TW_USERINTERFACE;

typedef struct {
  uint16_t Count;
  uint32_t Reserved;
} TW_PENDINGXFERS;

typedef struct {
  void* pEvent;
  uint16_t TWMessage;
} TW_EVENT;
#pragma pack(pop)

#ifdef __cplusplus
static_assert(sizeof(TW_IDENTITY) == 156, "TWAIN records are 2-byte packed");
static_assert(sizeof(TW_PENDINGXFERS) == 6, "TWAIN records are 2-byte packed");
#endif

typedef uint16_t(WINAPI* TDSMEntry)(TW_IDENTITY* Origin, TW_IDENTITY* Dest, uint32_t DG, uint16_t DAT,
                                    uint16_t Message, void* Data);

enum {
  DG_CONTROL = 1, DG_IMAGE = 2,
  DAT_EVENT = 2, DAT_IDENTITY = 3, DAT_PARENT = 4, DAT_PENDINGXFERS = 5, DAT_USERINTERFACE = 9,
  DAT_IMAGENATIVEXFER = 0x0104,
  MSG_NULL = 0, MSG_GET = 1, MSG_GETFIRST = 4, MSG_GETNEXT = 5, MSG_RESET = 7,
  MSG_XFERREADY = 0x0101, MSG_CLOSEDSREQ = 0x0102,
  MSG_OPENDSM = 0x0301, MSG_CLOSEDSM = 0x0302,
  MSG_OPENDS = 0x0401, MSG_CLOSEDS = 0x0402, MSG_USERSELECT = 0x0403,
  MSG_DISABLEDS = 0x0501, MSG_ENABLEDS = 0x0502, MSG_PROCESSEVENT = 0x0601, MSG_ENDXFER = 0x0701,
  TWRC_SUCCESS = 0, TWRC_FAILURE = 1, TWRC_CHECKSTATUS = 2, TWRC_CANCEL = 3, TWRC_DSEVENT = 4,
  TWRC_NOTDSEVENT = 5, TWRC_XFERDONE = 6, TWRC_ENDOFLIST = 7
};
