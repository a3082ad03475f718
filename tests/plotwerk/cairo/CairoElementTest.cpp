// What SVG and PDF write for each stroke, mark and fill on its own, where a comparison of ink
// with the print hides small faults: the dashes and the colour of every stroke are that
// stroke's, a marker that the set does not define is left out, a shade takes no more gradients
// than it needs, and a pattern's cells take the fill's colour.

#include <PlotWerk/SoPlotWerk.h>
#include <PlotWerk/SoVectorizePDFAction.h>
#include <PlotWerk/SoVectorizeSVGAction.h>
#include <Tessara/nodes/SoMarkerSet.h>
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "plotwerk/support/OpenedBackend.h"
#include "support/PdfPicture.h"

namespace {

const SbColor kRed(1, 0, 0), kBlue(0, 0, 1);

/// The style of every stroked path, in the order written.
std::vector<std::string> strokeStyles(const std::string& svg) {
    std::vector<std::string> styles;
    const std::regex stroked("<path style=\"(fill:none;[^\"]*)\"");
    for (std::sregex_iterator at(svg.begin(), svg.end(), stroked), end; at != end; ++at)
        styles.push_back((*at)[1]);
    return styles;
}

TEST(SvgStroke, EachStrokeHasItsOwnDashesAndColour) {
    SoPlotWerk::init();
    {
        OpenedBackend<SoVectorizeSVGAction> svg;
        svg.startDocument();
        svg.line({mm(10, 10), mm(50, 10)}, kRed, 1.0f, 0xFF00);
        svg.line({mm(10, 20), mm(50, 20)}, kRed);
        const SbVec4f corners[3] = {mm(10, 30), mm(50, 30), mm(50, 60)};
        const SbColor colors[3] = {kRed, kBlue, kBlue};
        svg.printPolyLine(corners, 3, colors, 1, 1.0f, 0xFFFF, 1);
        SoMarkerSet* undefined = new SoMarkerSet;
        undefined->ref();
        undefined->markerIndex.setValue(9999);
        svg.printPolyMark(corners, 3, colors, 1, undefined);
        undefined->unref();
        svg.writeFooter();
        const std::vector<std::string> styles = strokeStyles(svg.text());
        ASSERT_EQ(styles.size(), 4u) << svg.text();
        EXPECT_NE(styles[0].find("stroke-dasharray"), std::string::npos) << styles[0];
        EXPECT_EQ(styles[1].find("stroke-dasharray"), std::string::npos) << styles[1];
        EXPECT_NE(styles[2].find("stroke:rgb(100%,0%,0%)"), std::string::npos) << styles[2];
        EXPECT_NE(styles[3].find("stroke:rgb(0%,0%,100%)"), std::string::npos) << styles[3];
    }
    SoPlotWerk::finish();
}

// Colours that change along one direction are one linear gradient; three that do not are cut
// into pieces until each is near enough one.
TEST(SvgFill, AShadeIsAsFewGradientsAsItsColoursNeed) {
    SoPlotWerk::init();
    const SbColor kGreen(0, 1, 0);
    for (const SbColor& third : {kRed, kGreen}) {
        OpenedBackend<SoVectorizeSVGAction> svg;
        svg.startDocument();
        const SbVec4f corners[3] = {mm(10, 10), mm(50, 10), mm(10, 50)};
        const SbColor colors[3] = {kRed, kBlue, third};
        svg.printPolygon(corners, 3, colors, 1, SbString(), SbString(), nullptr);
        svg.writeFooter();
        const std::string text = svg.text();
        const std::regex gradient("<linearGradient");
        const auto gradients = std::distance(
            std::sregex_iterator(text.begin(), text.end(), gradient), std::sregex_iterator());
        EXPECT_TRUE(third == kRed ? gradients == 1 : gradients > 1) << text;
    }
    SoPlotWerk::finish();
}

TEST(PdfFill, PatternCellsTakeTheFillsColour) {
    if (!pdftoppmAvailable()) GTEST_SKIP() << "no pdftoppm";
    SoPlotWerk::init();
    {
        OpenedBackend<SoVectorizePDFAction> pdf;
        pdf.startDocument();
        unsigned char stripes[128];  // 32 rows of 4 bytes: four rows set, four clear
        for (int i = 0; i < 128; ++i) stripes[i] = (i / 16) % 2 ? 0xFF : 0x00;
        const SbColor kOrange(1.0f, 0.4f, 0.0f);
        pdf.fill({mm(10, 10), mm(60, 10), mm(60, 60), mm(10, 60)}, kOrange, stripes);
        pdf.writeFooter();
        const GhostscriptResult::Image page = renderPdfPage(pdf.text(), 50);
        // Between white and orange, red stays full; the set cells' own pixels lack blue. Four
        // rows of cells are 1.4 mm: the 50 dpi page resolves the stripes.
        int orange = 0, wrong = 0;
        for (int x = 15; x < 55; ++x)
            for (int y = 15; y < 55; ++y) {
                const GhostscriptResult::Rgb pixel = page.atMillimetres(x, y);
                wrong += pixel.r < 240;
                orange += pixel.b < 64 && pixel.g < 150;
            }
        EXPECT_EQ(wrong, 0);
        EXPECT_GT(orange, 40 * 40 / 4);
    }
    SoPlotWerk::finish();
}

}  // namespace
