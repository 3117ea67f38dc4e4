// What the uninstaller does, worked out from "Install.ini" without touching the system: the
// registration values, the keys and files to delete and the text of the clean-up batch file.
// Portable, so the host tests check it; UninstallWin.cpp carries the plan out.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace uninstall {

using Lines = std::vector<std::string>;

// A damaged "Install.ini": shown to the user, and nothing is changed.
class EInstallList : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// The lines of a text file; CR, LF and CR LF end a line, a final line end adds no line.
Lines SplitLines(const std::string& Text);
// The value of the first line "Name=value" for Name (names compare case-insensitively).
std::string ValueOf(const Lines& List, const std::string& Name);
// The entries of the section that starts at the line exactly Section (":1" ... ":8"): the lines
// up to the next line beginning with ":". False when the section is missing.
bool SectionEntries(const Lines& List, const std::string& Section, Lines& Entries);
std::string ExcludeTrailingChar(const std::string& Text);

// The uninstall entry's key under HKEY_LOCAL_MACHINE. An empty Name would name the list of
// all installed programs itself, so it is refused.
std::string UninstallKeyPath(const std::string& Name);

struct RegistrationPlan {
  std::string KeyPath;
  std::string DisplayName;
  std::string UninstallString;
  std::string DisplayIcon;  // empty: no "DisplayIcon" value
  std::string RunFile;      // empty: nothing is started
};
// The "*" branch. ProgramFile is the uninstaller's full name, InstallFolder its folder with
// the final backslash.
RegistrationPlan PlanRegistration(Lines List, const std::string& ProgramFile, const std::string& InstallFolder);

// The bases of sections ":4" to ":7"; an empty path skips its section.
struct SpecialFolders {
  std::string Programs, StartMenu, Startup, Desktop;
};

struct RemovalPlan {
  std::string Name;
  std::string UninstallKey;  // empty when Install.ini has no Name
  Lines LocalMachineKeys, CurrentUserKeys, ClassesRootKeys;
  Lines Files;    // full names, deleted at once, sections ":4" to ":7" then ":3"
  Lines Folders;  // full names without the final backslash, removed by the batch file
};
// The default branch. Every entry is checked first: one that is empty, absolute, holds ".."
// or names its base folder itself refuses the whole removal (EInstallList).
RemovalPlan PlanRemoval(Lines List, const std::string& InstallFolder, const SpecialFolders& Special);

inline const char* const BatchFileName = "Uninstall66982.bat";
// The batch file that removes the folders, the uninstaller (retrying a bounded number of
// times while it still runs), the installation folder and itself.
Lines BatchLines(const RemovalPlan& Plan, const std::string& ProgramFile, const std::string& InstallFolder,
                 const std::string& BatchFile);
// Lines joined with CR LF, each line ended.
std::string JoinLines(const Lines& List);

}  // namespace uninstall
