// File-name and command-line routines; under Windows also the program's own file, file
// searches, the shell and the registration of file types under HKEY_CLASSES_ROOT.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TStrings;

// The text after the last "." when that dot comes after the last "\" and ":"; else empty.
std::string ExtractFileExtNoDot(std::string_view FileName);
// FileName without the part from its last "." on, when that dot comes after the last "\".
std::string RemoveFileExt(std::string_view FileName);
// The part after the last "\" or ":" (the name), and the part up to it, delimiter included.
std::string ExtractFileName(std::string_view FileName);
std::string ExtractFilePath(std::string_view FileName);
// Path with "\" added unless it is empty or already ends with "\" or "/".
std::string IncludeTrailingBackslash(std::string_view Path);
// The items of a command line: separated by blanks (any byte up to ' '); double quotes
// group and are removed; an empty quoted pair before an item is skipped.
std::vector<std::string> SplitCommandLine(std::string_view CommandLine);

#ifdef _WIN32
// The program file's folder with its trailing backslash; set by InitFileUtils.
extern std::string ProgramDirectory;
// Start-up work of the module: sets ProgramDirectory.
void InitFileUtils();
// The full name of the running program's file (its module, not the command line).
std::string ProgramFileName();

// Recursive: Mask is a folder ending with "\"; every file in it and in its sub-folders is
// added with its full path. Otherwise every file (not folder) matching Mask is added with
// the folder part of Mask in front. The list is updated as one batch.
void FindFiles(const std::string& Mask, TStrings& List, bool Recursive);
// The shell's "open" of FileName (a file or a web address); the shell's result code.
int32_t ExecuteFile(const std::string& FileName, const std::string& Params, const std::string& Folder,
                    int32_t ShowCmd);
// The command-line items after the program's own, joined with single spaces.
std::string JoinCommandLineParams();
// Whether HKEY_CLASSES_ROOT\Ext names a file type that begins with FileType and a ".".
bool IsFileTypeAssociated(const std::string& Ext, const std::string& FileType);
// Registers Ext under HKEY_CLASSES_ROOT as FileType (an empty FileType removes the
// association) with its description, icon and open command; ExeName empty means this
// program. Registry write failures raise ERegistryException.
void AssociateFileType(const std::string& Ext, const std::string& FileType, const std::string& Description,
                       const std::string& ExeName, int32_t IconIndex);
#endif
