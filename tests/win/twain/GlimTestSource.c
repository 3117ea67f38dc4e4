/* A TWAIN data source for the scanning tests, copied over the one that Wine's source
   manager loads (C:\windows\twain_32\sane.ds). It runs in the test's process and reads what
   to do from the environment variable GLIM_TWAIN_SCENARIO, "SIGNALS|TRANSFERS|COUNTS":
   SIGNALS, one per event offered after enabling: R transfer ready, Q close request, P the
   thread's quit message (7) is posted; TRANSFERS, one per native transfer: x an image
   in colour (24-bit, 4 + n pixels wide for the n-th image, 3 high), G the same in grey,
   g a grey 8-bit image, c cancelled, f failed; COUNTS,
   one digit per end of transfer: the pending count reported (9 stands for 65535).
   It appends what it was asked to GLIM_TWAIN_LOG, one word per call. */
#include <stdio.h>
#include <string.h>

#include "TwainProtocol.h"

static char scenario[256];
static const char *signals, *transfers, *counts;
static int images;
static HWND parent;

static void Log(const char* Word) {
  char log[4096] = "";
  GetEnvironmentVariableA("GLIM_TWAIN_LOG", log, sizeof log);
  if (strlen(log) + strlen(Word) + 2 < sizeof log) {
    if (log[0]) strcat(log, " ");
    strcat(log, Word);
  }
  SetEnvironmentVariableA("GLIM_TWAIN_LOG", log);
}

/* Wakes the application's loop so that it offers the next event. */
static void Wake(void) {
  if (parent)
    PostMessageA(parent, WM_NULL, 0, 0);
  else
    PostThreadMessageA(GetCurrentThreadId(), WM_NULL, 0, 0);
}

static void Start(void) {
  char* bar;
  scenario[0] = 0;
  GetEnvironmentVariableA("GLIM_TWAIN_SCENARIO", scenario, sizeof scenario);
  signals = scenario;
  bar = strchr(scenario, '|');
  transfers = counts = "";
  if (bar) {
    *bar = 0;
    transfers = bar + 1;
    bar = strchr(bar + 1, '|');
    if (bar) {
      *bar = 0;
      counts = bar + 1;
    }
  }
  images = 0;
}

/* Kind: x colour, G 24-bit grey, g 8-bit grey. */
static HGLOBAL NewImage(char Kind) {
  const int Grey = Kind == 'g';
  const int w = 4 + images, h = 3, bits = Grey ? 8 : 24;
  const int row = (w * bits / 8 + 3) & ~3, colours = Grey ? 256 : 0;
  const SIZE_T size = sizeof(BITMAPINFOHEADER) + colours * 4 + (SIZE_T)row * h;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
  BITMAPINFOHEADER* info = (BITMAPINFOHEADER*)GlobalLock(block);
  unsigned char* p = (unsigned char*)(info + 1);
  int i;
  info->biSize = sizeof *info;
  info->biWidth = w;
  info->biHeight = h;
  info->biPlanes = 1;
  info->biBitCount = (WORD)bits;
  info->biClrUsed = colours;
  for (i = 0; i < colours; ++i) p[4 * i] = p[4 * i + 1] = p[4 * i + 2] = (unsigned char)i;
  p += colours * 4;
  for (i = 0; i < row * h; ++i) p[i] = (unsigned char)(40 * images + 20 + (Kind == 'x' ? i % 3 * 60 : 0));
  GlobalUnlock(block);
  ++images;
  return block;
}

uint16_t WINAPI DS_Entry(TW_IDENTITY* Origin, uint32_t DG, uint16_t DAT, uint16_t Message, void* Data) {
  char word[32];
  (void)Origin;
  if (DG == DG_CONTROL && DAT == DAT_IDENTITY) {
    if (Message == MSG_GET || Message == MSG_OPENDS) {
      TW_IDENTITY* id = (TW_IDENTITY*)Data;
      id->Version.MajorNum = 1;
      id->ProtocolMajor = 1;
      id->ProtocolMinor = 6;
      id->SupportedGroups = DG_CONTROL | DG_IMAGE;
      strcpy(id->Manufacturer, "Glimmerant tests");
      strcpy(id->ProductFamily, "Test");
      strcpy(id->ProductName, "Glimmerant test source");
      if (Message == MSG_OPENDS) Log("open");
      return TWRC_SUCCESS;
    }
    if (Message == MSG_CLOSEDS) {
      Log("close");
      return TWRC_SUCCESS;
    }
  }
  if (DG == DG_CONTROL && DAT == DAT_USERINTERFACE) {
    TW_USERINTERFACE* ui = (TW_USERINTERFACE*)Data;
    if (Message == MSG_ENABLEDS) {
      Start();
      parent = ui->hParent;
      Log(ui->ShowUI ? "enable-ui" : "enable");
      Wake();
      return TWRC_SUCCESS;
    }
    if (Message == MSG_DISABLEDS) {
      Log("disable");
      return TWRC_SUCCESS;
    }
  }
  if (DG == DG_CONTROL && DAT == DAT_EVENT && Message == MSG_PROCESSEVENT) {
    TW_EVENT* event = (TW_EVENT*)Data;
    MSG* msg = (MSG*)event->pEvent;
    event->TWMessage = MSG_NULL;
    if (msg->message != WM_NULL || !*signals) return TWRC_NOTDSEVENT;
    switch (*signals++) {
      case 'R': event->TWMessage = MSG_XFERREADY; break;
      case 'Q': event->TWMessage = MSG_CLOSEDSREQ; break;
      case 'P': PostQuitMessage(7); break;
    }
    if (*signals) Wake();
    return event->TWMessage ? TWRC_DSEVENT : TWRC_NOTDSEVENT;
  }
  if (DG == DG_IMAGE && DAT == DAT_IMAGENATIVEXFER && Message == MSG_GET) {
    const char t = *transfers ? *transfers++ : 'f';
    Log("get");
    if (t == 'x' || t == 'G' || t == 'g') {
      *(HGLOBAL*)Data = NewImage(t);
      return TWRC_XFERDONE;
    }
    return t == 'c' ? TWRC_CANCEL : TWRC_FAILURE;
  }
  if (DG == DG_CONTROL && DAT == DAT_PENDINGXFERS) {
    TW_PENDINGXFERS* pending = (TW_PENDINGXFERS*)Data;
    if (Message == MSG_ENDXFER) {
      const char c = *counts ? *counts++ : '0';
      pending->Count = c == '9' ? 65535 : (uint16_t)(c - '0');
      Log("endxfer");
      /* Back in the source's dialog after the batch: the next signal, if any. */
      if (pending->Count == 0 && *signals) Wake();
      return TWRC_SUCCESS;
    }
    if (Message == MSG_RESET) {
      pending->Count = 0;
      Log("reset");
      return TWRC_SUCCESS;
    }
  }
  snprintf(word, sizeof word, "?%u/%u/%u", (unsigned)DG, (unsigned)DAT, (unsigned)Message);
  Log(word);
  return TWRC_FAILURE;
}
