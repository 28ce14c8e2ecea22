#pragma once
// The one way the engine reads files: SDL's RWops underneath, which reads plain files on the
// desktop and, on Android, the assets packed in the APK (a relative path there names an asset).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Files {
 public:
  // The whole file at `path`, into `bytes`. False with `error` ("cannot be read (reason)", "is a
  // folder, not a file", "is truncated (N of M bytes)") when it cannot be had whole.
  static bool Read(const std::string& path, std::string& bytes, std::string& error);

  // `relative` under `root`, or nothing when it names a place outside it (an absolute path, or
  // one that climbs out with ".."). Symbolic links inside the root are the content's own affair.
  static std::optional<std::string> Join(const std::string& root, std::string_view relative);

  // Every file under `root` as a path relative to it, "/" between folders, sorted. A root with a
  // file list of its own (kIndexFile, one path a line) is read from it: the assets of an APK
  // cannot be listed, so its build writes one; otherwise the folder is walked.
  static std::vector<std::string> List(const std::string& root);
  static constexpr const char* kIndexFile = "files.index";

  // The content folder, found at run time: $DIDOZI_CONTENT if set; on Android the APK's assets
  // (the empty root); elsewhere a content/ folder beside the executable, else the nearest one
  // in a folder above it (a developer build inside the source tree), else "content" in the
  // working folder. Never a path written in at build time.
  static std::string FindContentRoot();
  // The folder that holds the running executable, with a trailing "/"; empty if unknown.
  static std::string ExecutableFolder();
};

}  // namespace engine
