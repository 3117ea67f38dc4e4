// Small helpers of the help windows: link labels that open a web page or mail address
// through the shell, and anchors reset before a window's controls are placed by code.
#pragma once

#include "Controls.h"
#include "StdControls.h"

// Opens Address through the shell when it is a web or mail address (IsLinkAddress);
// raises Exception with the shell's own error otherwise or when that fails.
void OpenLink(const std::string& Address);

// Click handler of link labels and pictures: opens the sender's hint.
class TLinkExecute {
public:
  static void Click(TComponent& Sender);
};

// Blue, underlined, with the hand cursor; a click opens the label's hint.
void MakeLinkLabel(TLabel& Label);
// The anchors of Control and of all controls inside it become left and top.
void ResetAnchors(TControl& Control);
