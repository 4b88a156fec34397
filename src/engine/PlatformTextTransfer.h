#pragma once

#include "engine/TextTransfer.h"

#include <memory>
#include <string>

// The platform's own clipboard and file backends: platform/desktop/TextTransferDesktop.cpp or
// platform/web/TextTransferWeb.cpp, one per build.
namespace engine::platform {

std::shared_ptr<ClipboardBackend> MakeClipboardBackend();
// The desktop keeps its files in the current folder until the app names another
// (SetKeptFilesFolder); the page hands them to the browser.
std::shared_ptr<FileBackend> MakeFileBackend();
void SetKeptFilesFolder(const std::string& folder);

} // namespace engine::platform
