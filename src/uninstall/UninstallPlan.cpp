#include "UninstallPlan.h"

#include <algorithm>
#include <cctype>

namespace uninstall {

namespace {

bool SameText(const std::string& A, const std::string& B) {
  return A.size() == B.size() && std::equal(A.begin(), A.end(), B.begin(), [](char X, char Y) {
           return std::tolower(static_cast<unsigned char>(X)) == std::tolower(static_cast<unsigned char>(Y));
         });
}

bool StartsWithColon(const std::string& Line) { return !Line.empty() && Line[0] == ':'; }

std::string WithTrailingBackslash(const std::string& Path) {
  if (Path.empty() || Path.back() == '\\') return Path;
  return Path + '\\';
}

bool IsSeparator(char C) { return C == '\\' || C == '/'; }

// A path part the system reads as "here", "up" or nothing: dots and blanks only, since
// Windows drops trailing dots and blanks from a name.
bool IsDotsPart(const std::string& Part) {
  return Part.find_first_not_of(". ") == std::string::npos;
}

// Why an entry of a file section may not be used, or nullptr. Entries are relative to their
// base folder and must stay inside it: the uninstaller runs with administrator rights.
const char* FileEntryFault(const std::string& Entry) {
  if (Entry.empty()) return "empty";
  if (IsSeparator(Entry[0]) || Entry.find(':') != std::string::npos) return "not relative";
  // The system's calls end a name at a zero byte: "..<NUL>x" would name the parent.
  for (char c : Entry)
    if (static_cast<unsigned char>(c) < ' ') return "a control character";
  bool namesSomething = false;
  size_t start = 0;
  while (start <= Entry.size()) {
    size_t end = start;
    while (end < Entry.size() && !IsSeparator(Entry[end])) ++end;
    const std::string part = Entry.substr(start, end - start);
    if (!part.empty() && IsDotsPart(part)) {
      if (std::count(part.begin(), part.end(), '.') > 1) return "outside its folder";
    } else if (!part.empty()) {
      namesSomething = true;
    }
    start = end + 1;
  }
  if (!namesSomething) return "its base folder itself";
  return nullptr;
}

void CheckFileSection(const Lines& List, const char* Section) {
  Lines entries;
  if (!SectionEntries(List, Section, entries)) return;
  for (const std::string& entry : entries) {
    if (const char* fault = FileEntryFault(entry)) {
      throw EInstallList("Install.ini lists an entry that cannot be removed (" + std::string(fault) + ") in section " +
                         Section + ": \"" + entry + "\"\rNothing was removed.");
    }
  }
}

Lines KeySection(const Lines& List, const char* Section) {
  Lines entries;
  SectionEntries(List, Section, entries);
  for (const std::string& entry : entries) {
    // A key of backslashes only would name the root key.
    if (entry.find_first_not_of("\\ ") == std::string::npos) {
      throw EInstallList("Install.ini lists a root key in section " + std::string(Section) + ": \"" + entry +
                         "\"\rNothing was removed.");
    }
  }
  return entries;
}

void AddSectionEntries(const Lines& List, const char* Section, const std::string& Base, RemovalPlan& Plan) {
  Lines entries;
  if (Base.empty() || !SectionEntries(List, Section, entries)) return;
  const std::string base = WithTrailingBackslash(Base);
  for (const std::string& entry : entries) {
    if (entry.back() == '\\') Plan.Folders.push_back(base + ExcludeTrailingChar(entry));
    else Plan.Files.push_back(base + entry);
  }
}

// A name in double quotes for the batch file; "%" would start a variable there.
std::string BatchQuoted(const std::string& Name) {
  std::string out = "\"";
  for (char c : Name) {
    out += c;
    if (c == '%') out += '%';
  }
  return out + '"';
}

bool IsDriveRoot(const std::string& Folder) {
  return Folder.size() == 3 && Folder[1] == ':' && Folder[2] == '\\';
}

}  // namespace

Lines SplitLines(const std::string& Text) {
  Lines lines;
  size_t start = 0;
  while (start < Text.size()) {
    size_t end = Text.find_first_of("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(Text.substr(start));
      break;
    }
    lines.push_back(Text.substr(start, end - start));
    start = end + 1;
    if (Text[end] == '\r' && start < Text.size() && Text[start] == '\n') ++start;
  }
  return lines;
}

std::string ValueOf(const Lines& List, const std::string& Name) {
  for (const std::string& line : List) {
    const size_t eq = line.find('=');
    if (eq != std::string::npos && SameText(line.substr(0, eq), Name)) return line.substr(eq + 1);
  }
  return {};
}

bool SectionEntries(const Lines& List, const std::string& Section, Lines& Entries) {
  Entries.clear();
  auto it = std::find(List.begin(), List.end(), Section);
  if (it == List.end()) return false;
  for (++it; it != List.end() && !StartsWithColon(*it); ++it) Entries.push_back(*it);
  return true;
}

std::string ExcludeTrailingChar(const std::string& Text) {
  return Text.empty() ? Text : Text.substr(0, Text.size() - 1);
}

std::string UninstallKeyPath(const std::string& Name) {
  if (Name.empty()) throw EInstallList("Install.ini gives no Name for the installation.");
  return "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + Name;
}

RegistrationPlan PlanRegistration(Lines List, const std::string& ProgramFile, const std::string& InstallFolder) {
  // Only what the installer wrote up to the last section line counts.
  while (!List.empty() && !StartsWithColon(List.back())) List.pop_back();
  RegistrationPlan plan;
  plan.DisplayName = ValueOf(List, "Name");
  plan.KeyPath = UninstallKeyPath(plan.DisplayName);
  plan.UninstallString = ProgramFile;
  const std::string icon = ValueOf(List, "Icon");
  if (!icon.empty()) plan.DisplayIcon = InstallFolder + icon;
  const std::string run = ValueOf(List, "Run");
  if (!run.empty()) plan.RunFile = InstallFolder + run;
  return plan;
}

RemovalPlan PlanRemoval(Lines List, const std::string& InstallFolder, const SpecialFolders& Special) {
  List.erase(std::remove(List.begin(), List.end(), std::string()), List.end());
  for (const char* section : {":3", ":4", ":5", ":6", ":7"}) CheckFileSection(List, section);
  RemovalPlan plan;
  plan.LocalMachineKeys = KeySection(List, ":1");
  plan.CurrentUserKeys = KeySection(List, ":2");
  plan.ClassesRootKeys = KeySection(List, ":8");
  plan.Name = ValueOf(List, "Name");
  if (!plan.Name.empty()) plan.UninstallKey = UninstallKeyPath(plan.Name);
  AddSectionEntries(List, ":4", Special.Programs, plan);
  AddSectionEntries(List, ":5", Special.StartMenu, plan);
  AddSectionEntries(List, ":6", Special.Startup, plan);
  AddSectionEntries(List, ":7", Special.Desktop, plan);
  AddSectionEntries(List, ":3", InstallFolder, plan);
  return plan;
}

Lines BatchLines(const RemovalPlan& Plan, const std::string& ProgramFile, const std::string& InstallFolder,
                 const std::string& BatchFile) {
  const std::string program = BatchQuoted(ProgramFile);
  Lines lines{"@prompt $g"};
  for (const std::string& folder : Plan.Folders) lines.push_back("rmdir " + BatchQuoted(folder));
  lines.insert(lines.end(), {"@echo off", "cd ..", "set /a Tries=0", ":Repeat", "del " + program,
                             "if not exist " + program + " goto Removed",
                             // The uninstaller may still be running; give up after about a minute.
                             "set /a Tries+=1", "if %Tries% geq 60 goto Removed", "ping -n 2 127.0.0.1 >nul",
                             "goto Repeat", ":Removed"});
  if (!IsDriveRoot(InstallFolder)) lines.push_back("rmdir " + BatchQuoted(ExcludeTrailingChar(InstallFolder)));
  lines.push_back("del " + BatchQuoted(BatchFile));
  return lines;
}

std::string JoinLines(const Lines& List) {
  std::string text;
  for (const std::string& line : List) text += line + "\r\n";
  return text;
}

}  // namespace uninstall
