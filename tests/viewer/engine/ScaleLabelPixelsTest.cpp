// The scale labels of the first axis, read off the pixels of the screen picture and of a
// printed page: a label of up to eight characters stands whole in the 60-pixel margin left
// of its axis, and a wider one is still drawn whole, starting at the picture's left edge.
// PNGs of the pictures go to <build>/screenshots.
#include "platform/drawing/PainterSurface.h"
#include "viewer/engine/ViewProcess.h"

#include "GraphFixture.h"
#include "tests/support/Pixels.h"

#include <QDir>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vx::viewer;
using vx::drawing::Font;
using vx::drawing::PainterSurface;

namespace {

constexpr int kAxis = 60; // the first axis, the left margin of both pictures

// A painter surface that also keeps where each text went and in which font.
struct ReadingSurface : PainterSurface {
    struct Text {
        int x, y;
        std::string text;
        Font font;
    };
    using PainterSurface::PainterSurface;
    std::vector<Text> texts;
    void textOut(int x, int y, std::string_view text) override
    {
        texts.push_back({ x, y, std::string(text), font() });
        PainterSurface::textOut(x, y, text);
    }
};

// The ink of a text drawn alone with its top-left corner at `at` on a white picture.
QImage textAlone(const ReadingSurface::Text& t, QSize size, QPoint at)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    PainterSurface s(p);
    s.setFont(t.font);
    s.textOut(at.x(), at.y(), t.text);
    return image;
}

int inkCount(const QImage& image) { return image.width() * image.height() - vx::test::countPixels(image, vx::test::nearWhite); }

// Left and right ink columns of a picture of one text.
std::pair<int, int> inkColumns(const QImage& image)
{
    int left = image.width(), right = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255)) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return { left, right };
}

struct Case {
    const char* max;
    const char* min;
    std::size_t widest; // characters of the widest label
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.max << " .. " << c.min; }

class ScaleLabelPixels : public ::testing::TestWithParam<Case> {
protected:
    graphtest::Graph graph;
    mdlViewProcess& g = graph.g;
    const QSize size { 780, 490 };

    void SetUp() override
    {
        ASSERT_TRUE(graph.load({ { 0, std::vector<float>(12, 0.0f) }, { 3600, std::vector<float>(12, 1.0f) } }));
        g.m_bChannelVisible.fill(false);
        g.m_bChannelVisible[0] = true;
        graphtest::setScale(g, 0, GetParam().max, GetParam().min);
    }

    // Every scale label of the picture reads whole; those of up to eight characters stand
    // between the picture's left edge and the axis.
    void expectWholeLabels(const QImage& picture, const std::vector<ReadingSurface::Text>& texts, const Font& font,
                           const QString& name)
    {
        const QString out = QStringLiteral(VX_BINARY_DIR) + "/screenshots";
        QDir().mkpath(out);
        EXPECT_TRUE(picture.save(out + "/" + name + ".png"));
        int labels = 0;
        std::size_t widest = 0;
        for (const auto& t : texts) {
            if (t.font != font || t.text.find('.') == std::string::npos)
                continue;
            ++labels;
            widest = std::max(widest, t.text.size());
            const QImage there = textAlone(t, picture.size(), { t.x, t.y });
            const QImage inside = textAlone(t, picture.size(), { 200, t.y });
            EXPECT_EQ(inkCount(there), inkCount(inside)) << t.text << " is cut at x " << t.x;
            for (int y = 0; y < there.height(); ++y) {
                for (int x = 0; x < there.width(); ++x) {
                    if (there.pixel(x, y) != qRgb(255, 255, 255)) {
                        ASSERT_NE(picture.pixel(x, y), qRgb(255, 255, 255)) << t.text << " lacks ink at " << x << "," << y;
                    }
                }
            }
            const auto [left, right] = inkColumns(there);
            EXPECT_GE(left, 0) << t.text;
            if (t.text.size() <= 8) {
                EXPECT_LT(right, kAxis) << t.text << " reaches over the axis";
            }
        }
        EXPECT_EQ(labels, 11);
        EXPECT_EQ(widest, GetParam().widest);
    }
};

TEST_P(ScaleLabelPixels, OnScreen)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter p(&picture);
    ReadingSurface s(p);
    g.DrawGraph(s, { 0, 0, size.width(), size.height() });
    s.flush();
    expectWholeLabels(picture, s.texts, Font {}, QStringLiteral("viewer_scale_labels_%1").arg(GetParam().widest));
}

TEST_P(ScaleLabelPixels, OnAPrintedPage)
{
    QImage screen(size, QImage::Format_RGB32);
    {
        QPainter p(&screen);
        PainterSurface s(p);
        g.DrawGraph(s, { 0, 0, size.width(), size.height() }); // the zoom stack the page prints
    }
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter p(&picture);
    ReadingSurface s(p);
    mdlViewProcess::PrintJob job;
    g.RenderPrintGraph(s, job, size.width(), size.height());
    s.flush();
    expectWholeLabels(picture, s.texts, Font { "MS Sans Serif", 16 },
                      QStringLiteral("viewer_print_scale_labels_%1").arg(GetParam().widest));
}

// Eight characters fill the margin; ten are wider than any margin allows.
INSTANTIATE_TEST_SUITE_P(Scales, ScaleLabelPixels,
                         ::testing::Values(Case { "9999.99", "-9999.99", 8 }, Case { "999999.99", "-999999.99", 10 }),
                         [](const auto& info) { return "Widest" + std::to_string(info.param.widest); });

} // namespace
