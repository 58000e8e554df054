// Writes the sample exam that shows every kind of question, with pictures drawn
// here (networking diagrams), through the same writer the application saves with.
//
//   orvanta-make-sample <output.exam> [font-folder]
//
// Fonts found in the font folder (Roboto) are used for the labels on the pictures;
// without them the default font draws them.

#include "app/model/exam.h"
#include "app/model/exam_file.h"
#include "app/text/base64.h"

#include <QBuffer>
#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace orvanta {
namespace {

// A small palette: PNGs of few colours stay small, and the drag-and-drop picture is
// stored once per region item.
const QColor kInk(0x1d, 0x1b, 0x20);
const QColor kMuted(0x79, 0x74, 0x7e);
const QColor kPaper(Qt::white);
const QColor kBand(0xf1, 0xee, 0xf6);
const QColor kBlue(0x3b, 0x5b, 0xa9);
const QColor kBlueFill(0xdb, 0xe4, 0xff);
const QColor kOrange(0x8f, 0x4c, 0x00);
const QColor kOrangeFill(0xff, 0xdc, 0xc2);
const QColor kGreenFill(0xd3, 0xf0, 0xd6);
const QColor kGreen(0x2e, 0x6b, 0x39);

// Colours kept in each picture, so that its PNG stays small.
constexpr int kPictureColours = 64;

// loadFonts sets this to the first family of the first font file that loads, and labelFont reads
// it.
QString gFontFamily; // empty: the default font

// Sizes are in pixels rather than points, so label text keeps the same size in picture pixels on
// any screen.
QFont labelFont(int pixelSize, bool bold = false) {
    QFont font = gFontFamily.isEmpty() ? QFont() : QFont(gFontFamily);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

// Every matching file in the folder is registered, but only the first one that loads and reports a
// family sets gFontFamily. A failed load (id below 0) is skipped. A missing folder lists no files,
// which leaves the family empty; main reports that case.
void loadFonts(const QString& folder) {
    const QDir dir(folder);
    for (const QString& name : dir.entryList({QStringLiteral("Roboto*.ttf")}, QDir::Files)) {
        const int id = QFontDatabase::addApplicationFont(dir.filePath(name));
        if (id >= 0 && gFontFamily.isEmpty()) {
            const QStringList families = QFontDatabase::applicationFontFamilies(id);
            if (!families.isEmpty()) {
                gFontFamily = families.first();
            }
        }
    }
}

QImage blankPicture(int width, int height) {
    // RGB32 has no alpha, so every pixel is opaque and withFewColours can read each scan line as
    // QRgb values.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(kPaper);
    return image;
}

void beginPainting(QPainter& painter) {
    // Antialiasing makes blended edge colours, which withFewColours later folds into the colours
    // it keeps.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
}

// The picture in its most used colours: the flat fills and lines stay exact, and the
// blends at smoothed edges take the nearest colour kept.
QImage withFewColours(const QImage& image, int colours) {
    // Counts each exact QRgb value over all pixels; the map keys are the distinct colours.
    std::map<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            ++counts[line[x]];
        }
    }
    std::vector<std::pair<int, QRgb>> byUse;
    for (const auto& [colour, count] : counts) {
        byUse.emplace_back(count, colour);
    }
    // Pairs sort by count first, largest first, and ties fall back to the larger colour value, so
    // the order is fixed from run to run.
    std::sort(byUse.begin(), byUse.end(), std::greater<>());
    QList<QRgb> table;
    // At most colours entries are kept, or fewer when the picture has fewer distinct colours. A
    // picture with 200 distinct colours keeps its 64 most used.
    for (std::size_t i = 0; i < byUse.size() && table.size() < colours; ++i) {
        table.push_back(byUse[i].second);
    }
    // Each pixel maps to its nearest colour in the table without dithering, so flat areas stay
    // flat instead of speckled.
    return image.convertToFormat(QImage::Format_Indexed8, table,
                                 Qt::ThresholdDither | Qt::AvoidDither);
}

// A PNG of few colours at the strongest compression, as Base64.
std::string pngBase64(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // This throws on failure, and main catches the exception and exits with 1.
    if (!withFewColours(image, kPictureColours).save(&buffer, "PNG", 0)) {
        throw std::runtime_error("could not encode a PNG picture");
    }
    // The view covers exactly the PNG bytes in the buffer, not a NUL-terminated string.
    return base64Encode(
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

// The outline is 3 pixels wide with corners of radius 10. The pen switches to ink afterwards, so
// the centred text is never drawn in the line colour.
void drawBox(QPainter& painter, const QRectF& box, const QColor& fill, const QColor& line,
             const QString& text, int textSize, bool bold = true) {
    painter.setPen(QPen(line, 3));
    painter.setBrush(fill);
    painter.drawRoundedRect(box, 10, 10);
    painter.setPen(kInk);
    painter.setFont(labelFont(textSize, bold));
    painter.drawText(box, Qt::AlignCenter, text);
}

// A desktop computer: a screen on a stand, with its name underneath.
void drawComputer(QPainter& painter, QPointF centre, const QString& name) {
    // The screen is 84 by 56, centred across on centre with its top 34 above it. Under it sit a 12
    // by 10 stand and a 48 by 5 base.
    const QRectF screen(centre.x() - 42, centre.y() - 34, 84, 56);
    painter.setPen(QPen(kBlue, 3));
    painter.setBrush(kBlueFill);
    painter.drawRoundedRect(screen, 6, 6);
    painter.setBrush(kBlue);
    painter.drawRect(QRectF(centre.x() - 6, screen.bottom(), 12, 10));
    painter.drawRect(QRectF(centre.x() - 24, screen.bottom() + 10, 48, 5));
    if (!name.isEmpty()) {
        // On a patch of paper, so that a cable passing behind does not cross the name.
        painter.setFont(labelFont(20));
        // The name's room is 140 by 28, starting 18 below the screen. boundingRect gives the
        // text's actual extent, and the paper patch is 4 pixels wider on each side.
        const QRectF room(centre.x() - 70, screen.bottom() + 18, 140, 28);
        const QRectF used = painter.boundingRect(room, Qt::AlignCenter, name);
        painter.fillRect(used.adjusted(-4, 0, 4, 0), kPaper);
        painter.setPen(kInk);
        painter.drawText(room, Qt::AlignCenter, name);
    }
}

void drawCable(QPainter& painter, QPointF a, QPointF b) {
    // Round caps give cable ends a rounded finish where they meet the shapes drawn over them.
    painter.setPen(QPen(kMuted, 4, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(a, b);
}

// Points evenly spaced on a circle, the first one at the top.
std::vector<QPointF> onCircle(QPointF centre, double radius, int count) {
    std::vector<QPointF> points;
    for (int i = 0; i < count; ++i) {
        // Angles start at -pi/2, which is the top in screen coordinates where y grows downward,
        // and step by 2 pi / count. With count 6 the points lie 60 degrees apart; with count 0 the
        // vector stays empty.
        const double angle = -M_PI / 2 + 2 * M_PI * i / count;
        points.emplace_back(centre.x() + radius * std::cos(angle),
                            centre.y() + radius * std::sin(angle));
    }
    return points;
}

// Four office computers and a printer cabled to one switch in the middle.
QImage starOfficePicture() {
    // Cables are drawn before the computers and the switch, so those shapes cover the cable ends.
    QImage image = blankPicture(900, 560);
    QPainter painter(&image);
    beginPainting(painter);
    const QPointF hub(450, 290);
    const std::array<std::pair<QPointF, QString>, 5> devices{{
        {{450, 70}, QStringLiteral("Reception")},
        {{760, 190}, QStringLiteral("Sales")},
        {{680, 470}, QStringLiteral("Finance")},
        {{220, 470}, QStringLiteral("Design")},
        {{140, 190}, QStringLiteral("Support")},
    }};
    for (const auto& [at, name] : devices) {
        drawCable(painter, hub, at);
    }
    for (const auto& [at, name] : devices) {
        drawComputer(painter, at, name);
    }
    // The switch box is 160 by 72, centred on the hub where all cables meet.
    drawBox(painter, QRectF(hub.x() - 80, hub.y() - 36, 160, 72), kGreenFill, kGreen,
            QStringLiteral("Switch"), 24);
    return image;
}

enum class Topology { Bus, Ring, Star, Mesh };

// A small drawing of six nodes in the given layout, without any caption.
QImage topologyPicture(Topology topology) {
    QImage image = blankPicture(360, 240);
    QPainter painter(&image);
    beginPainting(painter);
    std::vector<QPointF> nodes;
    const QPointF centre(180, 120);
    switch (topology) {
    case Topology::Bus:
        drawCable(painter, {30, 120}, {330, 120});
        // The bus has five nodes at x 50, 115, 180, 245 and 310, tapped off the line and
        // alternating above it (y 60) and below it (y 180).
        for (int i = 0; i < 5; ++i) {
            const QPointF tap(50 + 65 * i, 120);
            const QPointF node(tap.x(), i % 2 == 0 ? 60 : 180);
            drawCable(painter, tap, node);
            nodes.push_back(node);
        }
        break;
    case Topology::Ring:
        nodes = onCircle(centre, 90, 6);
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            // The index wraps with (i + 1) % size, so the last node is cabled back to the first
            // and the loop closes.
            drawCable(painter, nodes[i], nodes[(i + 1) % nodes.size()]);
        }
        break;
    case Topology::Star:
        nodes = onCircle(centre, 90, 6);
        for (const QPointF& node : nodes) {
            drawCable(painter, centre, node);
        }
        // The centre is added after its cables are drawn, so it gets a node circle like the
        // others: seven circles in all.
        nodes.push_back(centre);
        break;
    case Topology::Mesh:
        nodes = onCircle(centre, 90, 5);
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            // Starting j above i draws each pair once, so 5 nodes give 10 cables.
            for (std::size_t j = i + 1; j < nodes.size(); ++j) {
                drawCable(painter, nodes[i], nodes[j]);
            }
        }
        break;
    }
    // Nodes are drawn last, with radius 18, over the cable ends.
    painter.setPen(QPen(kBlue, 3));
    painter.setBrush(kBlueFill);
    for (const QPointF& node : nodes) {
        painter.drawEllipse(node, 18, 18);
    }
    return image;
}

// The addresses of 192.168.1.0/24 as one bar: network address, hosts, broadcast.
QImage subnetPicture() {
    QImage image = blankPicture(1000, 300);
    QPainter painter(&image);
    beginPainting(painter);
    painter.setPen(kInk);
    painter.setFont(labelFont(30, true));
    painter.drawText(QRectF(0, 20, 1000, 44), Qt::AlignCenter,
                     QStringLiteral("192.168.1.0/24 has 256 addresses"));

    // The three boxes touch side by side, with widths 150, 580 and 150, spanning x 60 to 940.
    const QRectF network(60, 100, 150, 90);
    const QRectF hosts(210, 100, 580, 90);
    const QRectF broadcast(790, 100, 150, 90);
    drawBox(painter, network, kBand, kMuted, QStringLiteral(".0"), 28);
    drawBox(painter, hosts, kGreenFill, kGreen, QStringLiteral(".1  to  .254"), 28);
    drawBox(painter, broadcast, kBand, kMuted, QStringLiteral(".255"), 28);

    painter.setPen(kInk);
    painter.setFont(labelFont(22));
    // The caption area is the box widened by 40 pixels on each side and top-aligned at y 205, so
    // the two-line captions fit under the narrow boxes.
    const auto caption = [&](const QRectF& over, const QString& text) {
        painter.drawText(QRectF(over.left() - 40, 205, over.width() + 80, 60),
                         Qt::AlignHCenter | Qt::AlignTop, text);
    };
    caption(network, QStringLiteral("network\naddress"));
    caption(hosts, QStringLiteral("254 usable host addresses"));
    caption(broadcast, QStringLiteral("broadcast\naddress"));
    return image;
}

// label is the id that the mapping uses (S1, T1 and so on) and text is what is shown. The rect
// stays default-constructed for items without a picture.
struct Region {
    QString label;
    QString text;
    QRect rect; // in picture pixels
};

// The drag-and-drop picture: protocol boxes on the left (the sources) and the four
// lower layers of the OSI model on the right, each with an empty slot (the targets).
struct LayersPicture {
    QImage image;
    std::vector<Region> sources;
    std::vector<Region> targets;
};

// Sources sit at x 40 with y 110 + 120 i and size 220 by 70; for i 1 the box starts at (40, 230).
// Layer bands are 580 by 110 at y 90 + 120 i.
LayersPicture layersPicture() {
    LayersPicture out;
    out.image = blankPicture(1000, 600);
    QPainter painter(&out.image);
    beginPainting(painter);

    painter.setPen(kInk);
    painter.setFont(labelFont(26, true));
    painter.drawText(QRect(40, 24, 300, 40), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Protocols"));
    painter.drawText(QRect(380, 24, 580, 40), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("OSI layers"));

    const std::array<QString, 4> protocols{QStringLiteral("IP"), QStringLiteral("HTTP"),
                                           QStringLiteral("Ethernet"), QStringLiteral("TCP")};
    for (int i = 0; i < 4; ++i) {
        const QRect box(40, 110 + 120 * i, 220, 70);
        drawBox(painter, box, kOrangeFill, kOrange, protocols[static_cast<std::size_t>(i)], 28);
        // Labels follow the protocols array, so S1 is IP, S2 HTTP, S3 Ethernet and S4 TCP.
        out.sources.push_back(
            {QStringLiteral("S%1").arg(i + 1), protocols[static_cast<std::size_t>(i)], box});
    }

    const std::array<QString, 4> layers{
        QStringLiteral("7  Application"), QStringLiteral("4  Transport"),
        QStringLiteral("3  Network"), QStringLiteral("2  Data link")};
    for (int i = 0; i < 4; ++i) {
        const QRect band(380, 90 + 120 * i, 580, 110);
        painter.setPen(Qt::NoPen);
        painter.setBrush(kBand);
        painter.drawRoundedRect(band, 12, 12);
        painter.setPen(kInk);
        painter.setFont(labelFont(26, true));
        painter.drawText(band.adjusted(24, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         layers[static_cast<std::size_t>(i)]);
        // QRect::right() is left + width - 1, which gives 959 here. The slot therefore starts at x
        // 689, 12 below the band's top, and is 250 by 86.
        const QRect slot(band.right() - 270, band.top() + 12, 250, 86);
        painter.setPen(QPen(kBlue, 3, Qt::DashLine));
        painter.setBrush(kPaper);
        painter.drawRoundedRect(slot, 10, 10);
        out.targets.push_back(
            {QStringLiteral("T%1").arg(i + 1), layers[static_cast<std::size_t>(i)].mid(3), slot});
    }
    return out;
}

Json regionItem(const Region& region, const std::string& pictureBase64) {
    Json item = Json::object();
    item["label"] = region.label.toStdString();
    item["text"] = region.text.toStdString();
    // A default-constructed QRect is invalid, so text-only items get no coords field.
    if (region.rect.isValid()) {
        const QRect& r = region.rect;
        // Edges: right and bottom lie just past the last pixel of the box.
        item["coords"] =
            Json::array({r.left(), r.top(), r.left() + r.width(), r.top() + r.height()});
    }
    // Text-only items pass an empty string and get no picture field.
    if (!pictureBase64.empty()) {
        item["parent_image_data"] = pictureBase64;
    }
    return item;
}

Choice choice(const char* label, const char* text, std::string imageData = {}) {
    Choice c;
    c.label = label;
    c.text = text;
    // The image data is moved in, and choices built without a picture keep it empty.
    c.imageData = std::move(imageData);
    return c;
}

// Builds seven questions in a fixed order, and each correct answer or mapping entry names choice
// or region labels. Every picture is encoded when the exam is built, so an encoding failure throws
// from here.
Exam sampleExam() {
    Exam exam;
    exam.title = "Orvanta Sample: Every Question Type";
    exam.description =
        "A short tour of networking basics that uses every kind of question Orvanta "
        "offers: single answer (with a question picture, with picture answers and with an "
        "answer picture), several answers, true or false, and drag and drop on a picture "
        "and between two panels.";
    exam.timeLimitMinutes = 20;
    exam.passingScorePercent = 70;

    {
        Question q(QuestionType::Single,
                   "The picture shows the network of a small office. Which topology "
                   "does it use?");
        // The office picture goes in the question's own imageData.
        q.imageData = pngBase64(starOfficePicture());
        q.choices = {choice("A", "Bus"), choice("B", "Ring"), choice("C", "Star"),
                     choice("D", "Mesh")};
        q.correct = {"C"};
        q.explanation = "Every computer has its own cable to one central switch: a star.";
        q.tags = {"topology"};
        exam.questions.push_back(std::move(q));
    }
    {
        Question q(QuestionType::Single, "Which picture shows a ring topology?");
        // Each choice carries its own picture, and the ring is in B.
        q.choices = {choice("A", "Picture A", pngBase64(topologyPicture(Topology::Star))),
                     choice("B", "Picture B", pngBase64(topologyPicture(Topology::Ring))),
                     choice("C", "Picture C", pngBase64(topologyPicture(Topology::Bus))),
                     choice("D", "Picture D", pngBase64(topologyPicture(Topology::Mesh)))};
        q.correct = {"B"};
        q.explanation = "In a ring each node is cabled to exactly two neighbours and the "
                        "cables form one closed loop. A is a star, C a bus and D a full mesh.";
        q.tags = {"topology"};
        exam.questions.push_back(std::move(q));
    }
    {
        Question q(QuestionType::Single, "How many usable host addresses does the IPv4 network "
                                         "192.168.1.0/24 have?");
        q.choices = {choice("A", "254"), choice("B", "255"), choice("C", "256"), choice("D", "24")};
        q.correct = {"A"};
        q.explanation = "A /24 leaves 8 bits for hosts: 2^8 = 256 addresses. The first "
                        "(.0) names the network and the last (.255) is the broadcast "
                        "address, so 254 remain for hosts.";
        // The subnet picture goes in answerImageData rather than imageData, the answer-picture
        // case that the description lists.
        q.answerImageData = pngBase64(subnetPicture());
        q.tags = {"addressing"};
        exam.questions.push_back(std::move(q));
    }
    {
        Question q(QuestionType::Multiple, "Which of these IPv4 ranges are reserved for private "
                                           "networks? (Choose all that apply.)");
        q.choices = {choice("A", "10.0.0.0/8"), choice("B", "172.16.0.0/12"),
                     choice("C", "192.168.0.0/16"), choice("D", "8.8.8.0/24")};
        q.correct = {"A", "B", "C"};
        q.explanation = "RFC 1918 reserves 10.0.0.0/8, 172.16.0.0/12 and 192.168.0.0/16. "
                        "8.8.8.0/24 is public address space.";
        q.tags = {"addressing"};
        exam.questions.push_back(std::move(q));
    }
    {
        Question q(QuestionType::TrueFalse,
                   "A switch forwards frames by their destination MAC address.");
        q.choices = {choice("A", "True"), choice("B", "False")};
        q.correct = {"A"};
        q.explanation = "A switch learns which MAC address is reached through which port and "
                        "forwards each frame only to that port.";
        q.tags = {"devices"};
        exam.questions.push_back(std::move(q));
    }
    {
        const LayersPicture picture = layersPicture();
        const std::string data = pngBase64(picture.image);
        Question q(QuestionType::DragDrop, "Drag each protocol onto the OSI layer it works at.");
        // Where the author's picture was when the exam was saved, as on the author's
        // machine; elsewhere the embedded copy stands in for the missing file.
        q.imagePath = "C:\\Exams\\pictures\\osi-layers.png";
        // The question picture is the same PNG that each region item carries as parent_image_data.
        q.imageData = data;
        // Sources and targets keep the picture's S and T order, which the mapping's labels rely
        // on.
        for (const Region& r : picture.sources) {
            q.sources.push_back(regionItem(r, data));
        }
        for (const Region& r : picture.targets) {
            q.targets.push_back(regionItem(r, data));
        }
        // Sources IP, HTTP, Ethernet, TCP; targets Application, Transport, Network, Data link.
        q.mapping = {{"S1", "T3"}, {"S2", "T1"}, {"S3", "T4"}, {"S4", "T2"}};
        q.explanation = "HTTP is an application protocol, TCP a transport protocol, IP "
                        "works at the network layer and Ethernet at the data link layer.";
        q.tags = {"osi"};
        exam.questions.push_back(std::move(q));
    }
    {
        Question q(QuestionType::DragDrop, "Drag each device onto what it does.");
        const std::array<const char*, 3> devices{"Router", "Switch", "Wireless access point"};
        const std::array<const char*, 3> jobs{
            "Connects wireless devices to a wired network",
            "Forwards packets between different networks",
            "Forwards frames between devices of one local network"};
        // These are text-only items with no rect and no picture. They are paired by index for
        // labelling, but the mapping below does not match equal indices.
        for (std::size_t i = 0; i < devices.size(); ++i) {
            q.sources.push_back(regionItem(
                {QStringLiteral("S%1").arg(i + 1), QString::fromUtf8(devices[i]), {}}, {}));
            q.targets.push_back(
                regionItem({QStringLiteral("T%1").arg(i + 1), QString::fromUtf8(jobs[i]), {}}, {}));
        }
        // Router goes to T2 (between networks), Switch to T3 (within one local network) and the
        // access point to T1 (wireless to wired).
        q.mapping = {{"S1", "T2"}, {"S2", "T3"}, {"S3", "T1"}};
        q.explanation = "Routers join networks, switches join the devices of one network, "
                        "and an access point brings wireless devices onto the wired one.";
        q.tags = {"devices"};
        exam.questions.push_back(std::move(q));
    }
    // This runs before checkExam, whose messages print qnum and fall back to 0 when it is unset.
    renumberQuestionsSequentially(exam.questions);
    return exam;
}

std::set<std::string> labelsOf(const std::vector<Json>& items) {
    std::set<std::string> labels;
    for (const Json& item : items) {
        // A missing label is read as an empty string, and duplicate labels collapse into one
        // entry.
        labels.insert(item.value("label", std::string()));
    }
    return labels;
}

// Every question must be usable as written; a broken sample is not written at all.
bool checkExam(const Exam& exam) {
    // Checking continues past the first problem, so every broken question and mapping is reported
    // in one run.
    bool ok = true;
    for (const Question& q : exam.questions) {
        const auto problem = q.validate();
        // validate returns an optional message, and a present message means the question is not
        // usable.
        if (problem) {
            std::fprintf(stderr, "question %lld: %s\n", static_cast<long long>(q.qnum.value_or(0)),
                         problem->c_str());
            ok = false;
        }
        const std::set<std::string> sources = labelsOf(q.sources);
        const std::set<std::string> targets = labelsOf(q.targets);
        for (const auto& [from, to] : q.mapping) {
            // Both ends of each mapping pair must name a label that exists among that question's
            // regions.
            if (!sources.contains(from) || !targets.contains(to)) {
                std::fprintf(stderr, "question %lld: mapping %s -> %s names a missing region\n",
                             static_cast<long long>(q.qnum.value_or(0)), from.c_str(), to.c_str());
                ok = false;
            }
        }
    }
    return ok;
}

} // namespace
} // namespace orvanta

int main(int argc, char** argv) {
    // Exit codes: 2 for wrong usage, 1 for a failed build, check or write, and 0 for success.
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s <output.exam> [font-folder]\n", argv[0]);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        // The offscreen platform lets the tool run without a display. A platform the caller has
        // already set is kept.
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // The application object must exist before fonts are registered or any text is drawn.
    QGuiApplication app(argc, argv);
    if (argc == 3) {
        orvanta::loadFonts(QString::fromLocal8Bit(argv[2]));
        if (orvanta::gFontFamily.isEmpty()) {
            std::fprintf(stderr, "no Roboto font in %s; drawing with the default font\n", argv[2]);
        }
    }
    try {
        const orvanta::Exam exam = orvanta::sampleExam();
        if (!orvanta::checkExam(exam)) {
            return 1;
        }
        // The whole document is built and checked before the file is opened, so a failure up to
        // here leaves an existing file untouched; opening it truncates.
        const std::string text = orvanta::examDocumentText(exam);
        std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
        out << text;
        out.close();
        // close flushes the stream, so checking its state afterwards also catches write errors
        // during the flush.
        if (!out) {
            std::fprintf(stderr, "could not write %s\n", argv[1]);
            return 1;
        }
        std::printf("wrote %s (%zu questions, %zu bytes)\n", argv[1], exam.questions.size(),
                    text.size());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
