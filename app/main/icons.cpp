#include "main/icons.h"

#include <QFont>
#include <QHash>
#include <QPainter>
#include <QPixmap>

namespace tessarin {

namespace {

struct Glyph {
    QString text;
    QColor colour;
};

QPixmap glyphPixmap(const Glyph &glyph, int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(glyph.colour.darker(140));
    painter.setBrush(glyph.colour);
    painter.drawRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), size / 5.0, size / 5.0);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(size * 11 / 20);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(pixmap.rect(), Qt::AlignCenter, glyph.text);
    return pixmap;
}

// A check box as the lists of chosen rows show it.
QPixmap markPixmap(bool chosen, int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x44, 0x44, 0x44), 1));
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(1.5, 1.5, size - 3, size - 3));
    if (chosen) {
        painter.setPen(
            QPen(QColor(0x2e, 0x6d, 0xa4), size / 8.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const QPointF tick[] = {
            {size * 0.25, size * 0.5}, {size * 0.42, size * 0.7}, {size * 0.75, size * 0.3}};
        painter.drawPolyline(tick, 3);
    }
    return pixmap;
}

QIcon glyphIcon(const Glyph &glyph) {
    QIcon icon;
    for (int size : {16, 20, 24, 32}) icon.addPixmap(glyphPixmap(glyph, size));
    return icon;
}

}  // namespace

QIcon applicationIcon() {
    return glyphIcon({QStringLiteral("Т"), QColor(0x2e, 0x6d, 0xa4)});
}

QIcon commandIcon(const QString &name) {
    static const QColor objects(0x3c, 0x8d, 0x40), calc(0xc0, 0x6a, 0x12), clip(0x55, 0x5f, 0x8c),
        tools(0x7b, 0x3f, 0x8f), help(0x2e, 0x6d, 0xa4);
    static const QHash<QString, Glyph> glyphs = {
        {"NewAction", {"+", objects}},      {"DoubleAction", {"2", objects}},
        {"ChangeAction", {"✎", objects}},   {"DeleteAction", {"×", QColor(0xb0, 0x30, 0x30)}},
        {"CalcAction", {"=", calc}},        {"ReportAction", {"≡", calc}},
        {"CutAction", {"✂", clip}},         {"CopyAction", {"К", clip}},
        {"PasteAction", {"В", clip}},       {"FindAction", {"?", QColor(0x1f, 0x7a, 0x7a)}},
        {"TaskAction", {"З", tools}},       {"QuantityEditAction", {"В", QColor(0x6d, 0x5a, 0x2a)}},
        {"CalculatorAction", {"±", tools}}, {"ContextAction", {"?", help}},
        {"HelpAction", {"С", help}},        {"LoadBaseAction", {"Б", QColor(0x44, 0x44, 0x44)}},
    };
    const auto found = glyphs.constFind(name);
    return found == glyphs.cend() ? QIcon() : glyphIcon(*found);
}

TImageList kindImageList() {
    // Letters a user reads without a legend: Г группа, К комплекс, Ф формула ...
    static const Glyph kinds[] = {
        {"Г", QColor(0xc8, 0x9b, 0x1e)}, {"К", QColor(0x7b, 0x3f, 0x8f)}, {"Ф", QColor(0x2e, 0x6d, 0xa4)},
        {"Р", QColor(0x6d, 0x5a, 0x2a)}, {"В", QColor(0x3c, 0x8d, 0x40)}, {"Е", QColor(0x1f, 0x7a, 0x7a)},
        {"С", QColor(0x55, 0x5f, 0x8c)}, {"К", QColor(0xc0, 0x6a, 0x12)}, {"П", QColor(0x44, 0x44, 0x44)},
        {"И", QColor(0xb0, 0x30, 0x30)},
    };
    constexpr int kSize = 16;
    TImageList list(QSize(kSize, kSize));
    QPixmap blank(kSize, kSize);
    blank.fill(Qt::transparent);
    list.Add(blank);
    for (const Glyph &glyph : kinds) list.Add(glyphPixmap(glyph, kSize));
    list.Add(markPixmap(false, kSize));
    list.Add(markPixmap(true, kSize));
    return list;
}

}  // namespace tessarin
