// tollivar-icons FOLDER: writes the page's icons into FOLDER as PNG files, each drawn offscreen with
// the game's art: icon-192.png and icon-512.png (rounded), icon-maskable-512.png (full bleed) and
// apple-touch-icon.png (180 px, full bleed: the phone rounds it itself).

#include "platform/desktop/SdlPainter.h"
#include "render/AppIcon.h"

#include <filesystem>
#include <iostream>

namespace {

struct IconFile {
    const char* name;
    int side;
    render::IconShape shape;
};

constexpr IconFile kIcons[] = {
    {"icon-192.png", 192, render::IconShape::Rounded},
    {"icon-512.png", 512, render::IconShape::Rounded},
    {"icon-maskable-512.png", 512, render::IconShape::Maskable},
    {"apple-touch-icon.png", 180, render::IconShape::Maskable},
};

bool WriteIcon(const IconFile& icon, const std::filesystem::path& folder) {
    auto painter = render::SdlPainter::CreateOffscreen(icon.side, icon.side);
    if (!painter) {
        return false;
    }
    render::DrawAppIcon(*painter, icon.shape);
    return painter->WritePng((folder / icon.name).string());
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: tollivar-icons FOLDER\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::cerr << "tollivar-icons: cannot make " << folder.string() << ": " << error.message() << "\n";
        return 1;
    }
    for (const IconFile& icon : kIcons) {
        if (!WriteIcon(icon, folder)) {
            std::cerr << "tollivar-icons: cannot write " << (folder / icon.name).string() << "\n";
            return 1;
        }
    }
    return 0;
}
