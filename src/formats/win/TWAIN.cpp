#include "TWAIN.h"

#include <cstring>

#include "Forms.h"
#include "ResStringIds.h"
#include "ResStrings.h"
#include "TwainProtocol.h"

int32_t TwainState = 1;
std::string TwainManagerPath;

namespace {

const char* const ManagerName = "TWAIN_32.DLL";

HMODULE Library = nullptr;
TDSMEntry Entry = nullptr;
uint16_t LastResult = TWRC_FAILURE;
TW_IDENTITY AppIdentity;
TW_IDENTITY SourceIdentity;
HWND ParentWindow = nullptr;
TW_USERINTERFACE UserInterface;
TW_PENDINGXFERS PendingTransfers;
TTwainImageEvent ImageEvent;
// An image reached the receiver in this acquisition; later codes of the same batch do not
// take that back.
bool Delivered = false;
// A transfer kept failing: the acquisition ends.
bool GaveUp = false;

void SetText(char (&Field)[34], const char* Text) {
  std::memset(Field, 0, sizeof Field);
  std::strncpy(Field, Text, sizeof Field - 1);
}

void FillAppIdentity() {
  AppIdentity = {};
  AppIdentity.Version.MajorNum = 1;
  AppIdentity.Version.Language = 13;  // English, USA
  AppIdentity.Version.Country = 1;
  SetText(AppIdentity.Version.Info, "<?>");
  AppIdentity.ProtocolMajor = 1;
  AppIdentity.ProtocolMinor = 6;
  AppIdentity.SupportedGroups = DG_CONTROL | DG_IMAGE;
  SetText(AppIdentity.Manufacturer, "<?>");
  SetText(AppIdentity.ProductFamily, "<?>");
  SetText(AppIdentity.ProductName, "<?>");
}

bool CallSourceManager(uint32_t DG, uint16_t DAT, uint16_t Message, void* Data) {
  LastResult = Entry(&AppIdentity, nullptr, DG, DAT, Message, Data);
  return LastResult == TWRC_SUCCESS;
}

bool CallSource(uint32_t DG, uint16_t DAT, uint16_t Message, void* Data) {
  LastResult = Entry(&AppIdentity, &SourceIdentity, DG, DAT, Message, Data);
  return LastResult == TWRC_SUCCESS;
}

std::string ManagerPath() {
  if (!TwainManagerPath.empty()) return TwainManagerPath;
  char folder[MAX_PATH] = {};
  std::string path(folder, GetWindowsDirectoryA(folder, MAX_PATH));
  if (!path.empty() && path.back() != ':' && path.back() != '\\') path += '\\';
  return path + ManagerName;
}

bool LoadSourceManager() {
  if (TwainState < 2) {
    const std::string path = ManagerPath();
    if (GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES) {
      Library = LoadLibraryA(path.c_str());
      if (Library) {
        Entry = reinterpret_cast<TDSMEntry>(reinterpret_cast<void*>(GetProcAddress(Library, "DSM_Entry")));
        if (Entry)
          TwainState = 2;
        else {
          FreeLibrary(Library);
          Library = nullptr;
        }
      }
    }
  }
  return TwainState >= 2;
}

bool OpenSourceManager(HWND Window) {
  if (!LoadSourceManager()) return false;
  if (TwainState == 2) {
    ParentWindow = Window;
    if (CallSourceManager(DG_CONTROL, DAT_PARENT, MSG_OPENDSM, &ParentWindow)) TwainState = 3;
  }
  return TwainState >= 3;
}

bool OpenSource() {
  if (TwainState == 3 && CallSourceManager(DG_CONTROL, DAT_IDENTITY, MSG_OPENDS, &SourceIdentity)) TwainState = 4;
  return TwainState >= 4;
}

// No capability is negotiated: the source's own default pixel type is taken.
bool NegotiatePixelType() { return TwainState == 4; }

bool EnableSource(HWND Window, bool ShowUI) {
  if (TwainState == 4) {
    UserInterface = {};
    UserInterface.ShowUI = ShowUI;
    UserInterface.ModalUI = TRUE;
    UserInterface.hParent = Window;
    CallSource(DG_CONTROL, DAT_USERINTERFACE, MSG_ENABLEDS, &UserInterface);
    if (LastResult != TWRC_FAILURE) TwainState = 5;
  }
  return TwainState >= 5;
}

// From transferring or transfer ready back to enabled, whatever the source answers: the
// session is being closed.
void ResetTransfers() {
  if (TwainState == 7) {
    CallSource(DG_CONTROL, DAT_PENDINGXFERS, MSG_ENDXFER, &PendingTransfers);
    TwainState = 6;
  }
  if (TwainState == 6) {
    CallSource(DG_CONTROL, DAT_PENDINGXFERS, MSG_RESET, &PendingTransfers);
    TwainState = 5;
  }
}

void DisableSource() {
  ResetTransfers();
  if (TwainState == 5) {
    CallSource(DG_CONTROL, DAT_USERINTERFACE, MSG_DISABLEDS, &UserInterface);
    TwainState = 4;
  }
}

void CloseSource() {
  LastResult = TWRC_SUCCESS;
  DisableSource();
  if (TwainState == 4) {
    CallSourceManager(DG_CONTROL, DAT_IDENTITY, MSG_CLOSEDS, &SourceIdentity);
    TwainState = 3;
  }
}

void CloseSourceManager(HWND Window) {
  LastResult = TWRC_SUCCESS;
  CloseSource();
  if (TwainState == 3) {
    ParentWindow = Window;
    CallSourceManager(DG_CONTROL, DAT_PARENT, MSG_CLOSEDSM, &ParentWindow);
    TwainState = 2;
  }
}

void UnloadSourceManager() {
  if (TwainState == 2) {
    FreeLibrary(Library);
    Library = nullptr;
    Entry = nullptr;
    TwainState = 1;
  }
}

// Down to state 1 from wherever a call ended.
struct TSessionEnd {
  HWND Window;
  ~TSessionEnd() {
    CloseSourceManager(Window);
    UnloadSourceManager();
  }
};

void TransferImages() {
  int32_t failures = 0;
  do {
    HGLOBAL image = nullptr;
    CallSource(DG_IMAGE, DAT_IMAGENATIVEXFER, MSG_GET, &image);
    if (LastResult == TWRC_XFERDONE) {
      TwainState = 7;
      Delivered = true;
      // The receiver owns the block from here on, also when it raises.
      if (image) ImageEvent(image);
    } else if (LastResult == TWRC_CANCEL)
      TwainState = 7;
    else {
      TwainState = 6;
      if (++failures >= MaxTransferAttempts) {
        GaveUp = true;
        ResetTransfers();
        return;
      }
    }
    if (TwainState == 7 && CallSource(DG_CONTROL, DAT_PENDINGXFERS, MSG_ENDXFER, &PendingTransfers))
      TwainState = PendingTransfers.Count > 0 ? 6 : 5;  // 65535, an unknown number, counts as more
  } while (TwainState == 6);
}

void TwainMessageLoop() {
  MSG msg;
  while (TwainState >= 5 && !Delivered && !GaveUp) {
    const BOOL got = GetMessageA(&msg, nullptr, 0, 0);
    if (got == 0) {
      // The quit message belongs to the caller's loop, which ends the program on it.
      PostQuitMessage(int(msg.wParam));
      return;
    }
    if (got < 0) return;
    TW_EVENT event{&msg, MSG_NULL};
    CallSource(DG_CONTROL, DAT_EVENT, MSG_PROCESSEVENT, &event);
    if (LastResult != TWRC_DSEVENT) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    if (event.TWMessage == MSG_XFERREADY) {
      TwainState = 6;
      TransferImages();
    } else if (event.TWMessage == MSG_CLOSEDSREQ)
      DisableSource();
  }
}

[[noreturn]] void Fail(int32_t Message) { throw ETWAINError(LoadResString(Message)); }

// The two messages that name the manager.
[[noreturn]] void FailManager(int32_t Message) { throw ETWAINError(FormatRes(Message, ManagerName)); }

}  // namespace

bool SelectTwainSource(HWND Window) {
  FillAppIdentity();
  TSessionEnd end{Window};
  if (!LoadSourceManager()) FailManager(SUnableToLoadSourceManager);
  if (!OpenSourceManager(Window)) FailManager(SUnableToOpenSourceManager);
  TW_IDENTITY chosen{};
  return CallSourceManager(DG_CONTROL, DAT_IDENTITY, MSG_USERSELECT, &chosen);
}

void AcquireTwainImages(HWND Window, const TTwainImageEvent& OnImage) {
  if (!OnImage) return;
  FillAppIdentity();
  struct TRestore {
    ~TRestore() {
      ImageEvent = nullptr;
      Application().DialogHandle = nullptr;
      if (Window) EnableWindow(Window, TRUE);
      Screen().SetCursor(crDefault);
    }
    HWND Window;
  } restore{Window};
  TSessionEnd end{Window};  // runs before restore
  ImageEvent = OnImage;
  Delivered = false;
  GaveUp = false;
  SourceIdentity = {};  // Id 0 and no product name: the default source
  Screen().SetCursor(crHourGlass);
  if (!LoadSourceManager()) FailManager(SUnableToLoadSourceManager);
  if (!OpenSourceManager(Window)) FailManager(SUnableToOpenSourceManager);
  if (!OpenSource()) Fail(SUnableToOpenDataSource);
  if (!NegotiatePixelType()) Fail(SPixelTypeFailed);
  if (!EnableSource(Window, true)) Fail(SEnableDataSourceFailed);
  Application().DialogHandle = Window;
  if (Window) EnableWindow(Window, FALSE);
  Screen().SetCursor(crDefault);
  TwainMessageLoop();
}
