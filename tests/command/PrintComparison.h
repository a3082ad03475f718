#pragma once

// A page the command wrote in another format, as its reader renders it, against the
// PostScript print of the same drawing as Ghostscript renders it: the ink of each lies
// within a pixel of the other's, with no large region of ink that the other lacks.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "CommandRun.h"
#include "support/PdfPicture.h"

namespace print_comparison {

constexpr int kDpi = 50;
// The renderers find different fonts: a stroke of the title's glyphs (up to 60 pixels here)
// may part; a face or a line out of place parts by thousands.
constexpr int kLargestWrong = 80;

using Image = GhostscriptResult::Image;

/// True when an office suite (LibreOffice) is installed to open documents with.
inline bool officeSuiteAvailable() {
    return std::system("soffice --version >/dev/null 2>&1") == 0;
}

/// The PDF the office suite exports of `dir`'s file `name`, as its own reader draws it; empty
/// when it cannot open the file.
inline std::string officeSuitePdf(const ScratchDir& dir, const std::string& name) {
    // A profile of its own, so that parallel conversions do not share one.
    const std::string convert = "cd '" + dir.path() + "' && soffice -env:UserInstallation=file://" +
                                dir.file("profile") + " --headless --convert-to pdf '" + name +
                                "' >/dev/null 2>&1";
    if (std::system(convert.c_str()) != 0) return "";
    const std::string pdf = name.substr(0, name.rfind('.')) + ".pdf";
    return dir.exists(pdf) ? dir.read(pdf) : "";
}

/// The print turned a quarter clockwise: upright, a drawing it laid across an upright sheet.
inline Image turnedClockwise(const Image& print) {
    Image turned = print;
    std::swap(turned.width, turned.height);
    for (size_t i = 0, w = turned.width; i < turned.rgb.size(); ++i)
        turned.rgb[i] =
            print.rgb[((print.height - 1 - i / 3 % w) * print.width + i / 3 / w) * 3 + i % 3];
    return turned;
}

/// The page agrees with the PostScript print that the command makes with `arguments`, its
/// ink within `reach` pixels of the print's.
inline void expectLikeThePrint(const Image& page, std::vector<std::string> arguments,
                               const char* what, int reach = 1) {
    ScratchDir dir;
    arguments.insert(arguments.end(), {"-o", "print.ps"});
    const CommandResult print = runCommand(arguments, dir.path());
    ASSERT_EQ(print.status, 0) << print.err;
    GhostscriptOptions options;
    options.dpi = kDpi;
    const GhostscriptResult reference = renderPostScript(dir.read("print.ps"), options);
    ASSERT_TRUE(reference.ok()) << reference.messages;
    const bool across = page.width > page.height && reference.image.width < reference.image.height;
    expectSameInk(page, across ? turnedClockwise(reference.image) : reference.image, what,
                  kLargestWrong, reach);
}

}  // namespace print_comparison
