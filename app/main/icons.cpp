#include "main/icons.h"

#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QStandardPaths>
#include <QStringList>
#include <algorithm>
#include <vector>

// Resources of a static library are registered only when something refers to
// them; the application icon does.
static void initIconResources() {
    Q_INIT_RESOURCE(icons);
}

namespace tessarin {

namespace {

struct Glyph {
    QString text;
    QColor colour;
};

// The highest pixel density among the screens, so a picture stays sharp on
// whichever screen its window is moved to.
qreal screenDensity() {
    qreal density = 1.0;
    for (const QScreen *screen : QGuiApplication::screens())
        density = std::max(density, screen->devicePixelRatio());
    return density;
}

// A letter on a rounded tile, `size` device-independent pixels square,
// drawn at `density` device pixels per pixel.
QPixmap glyphPixmap(const Glyph &glyph, int size, qreal density) {
    const int pixels = qRound(size * density);
    QPixmap pixmap(pixels, pixels);
    pixmap.fill(Qt::transparent);
    {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        // The outline runs through the middle of the outermost device pixels,
        // so it is one crisp pixel wide at any density.
        const QRectF tile(0.5, 0.5, pixels - 1.0, pixels - 1.0);
        painter.setPen(QPen(glyph.colour.darker(140), 1.0));
        painter.setBrush(glyph.colour);
        painter.drawRoundedRect(tile, pixels / 5.0, pixels / 5.0);
        QFont font = painter.font();
        font.setBold(true);
        font.setPixelSize(std::max(7, pixels * 11 / 16));
        font.setHintingPreference(QFont::PreferFullHinting);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(QRect(0, 0, pixels, pixels), Qt::AlignCenter, glyph.text);
    }
    pixmap.setDevicePixelRatio(density);
    return pixmap;
}

struct CommandIcon {
    const char *name;
    // Tried in order: the usual name first, then older or wider ones that
    // themes without it are likelier to have.
    std::vector<const char *> themeNames;
};

const std::vector<CommandIcon> &commandIcons() {
    static const std::vector<CommandIcon> icons = {
        {"ExitAction", {"application-exit"}},
        {"LoadBaseAction", {"document-open"}},
        {"AddBaseAction", {"document-import", "list-add"}},
        {"StatisticAction", {"view-statistics", "document-properties"}},
        {"CutAction", {"edit-cut"}},
        {"CopyAction", {"edit-copy"}},
        {"PasteAction", {"edit-paste"}},
        {"FindAction", {"edit-find"}},
        {"NewAction", {"document-new"}},
        {"DoubleAction", {"edit-duplicate", "edit-copy"}},
        {"ChangeAction", {"document-edit", "document-properties"}},
        {"DeleteAction", {"edit-delete"}},
        {"CalcAction", {"media-playback-start", "system-run"}},
        {"ReportAction", {"view-list-text", "document-preview", "text-x-generic"}},
        {"TaskAction", {"tools-wizard", "system-run"}},
        {"QuantityEditAction", {"measure", "accessories-dictionary"}},
        {"CalculatorAction", {"accessories-calculator"}},
        {"ParamsAction", {"configure", "preferences-system"}},
        {"HelpAction", {"help-contents"}},
        {"ContextAction", {"help-whatsthis", "help-contextual", "help-contents"}},
        {"AboutAction", {"help-about"}},
    };
    return icons;
}

const CommandIcon *findCommandIcon(const QString &name) {
    for (const CommandIcon &icon : commandIcons())
        if (name == QLatin1String(icon.name)) return &icon;
    return nullptr;
}

// A check box as the lists of chosen rows show it.
QPixmap markPixmap(bool chosen, int size, qreal density) {
    QPixmap pixmap(qRound(size * density), qRound(size * density));
    pixmap.setDevicePixelRatio(density);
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

}  // namespace

void useDesktopIconTheme() {
    static const bool done = [] {
        // A platform without a desktop theme (the test platform) searches
        // only the resources; the themes installed with the system are in
        // the data directories.
        QStringList paths = QIcon::themeSearchPaths();
        for (const QString &path :
             QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"),
                                       QStandardPaths::LocateDirectory))
            if (!paths.contains(path)) paths.append(path);
        QIcon::setThemeSearchPaths(paths);
        QIcon::setFallbackThemeName(QString::fromLatin1(kFallbackIconTheme));
        // Without a desktop (the test platform, a bare window manager) Qt
        // knows no theme at all, and a theme lookup would find nothing.
        if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor"))
            QIcon::setThemeName(QString::fromLatin1(kFallbackIconTheme));
        return true;
    }();
    (void)done;
}

QIcon applicationIcon() {
    static const bool registered = (initIconResources(), true);
    (void)registered;
    return QIcon(QStringLiteral(":/tessarin/tessarin.svg"));
}

QString commandIconName(const QString &name) {
    useDesktopIconTheme();
    const CommandIcon *icon = findCommandIcon(name);
    if (!icon) return {};
    for (const char *themeName : icon->themeNames)
        if (QIcon::hasThemeIcon(QString::fromLatin1(themeName))) return QString::fromLatin1(themeName);
    return QString::fromLatin1(icon->themeNames.front());
}

QIcon commandIcon(const QString &name) {
    useDesktopIconTheme();
    const QString themeName = commandIconName(name);
    return themeName.isEmpty() ? QIcon() : QIcon::fromTheme(themeName);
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
    const qreal density = screenDensity();
    TImageList list(QSize(kSize, kSize));
    QPixmap blank(qRound(kSize * density), qRound(kSize * density));
    blank.fill(Qt::transparent);
    blank.setDevicePixelRatio(density);
    list.Add(blank);
    for (const Glyph &glyph : kinds) list.Add(glyphPixmap(glyph, kSize, density));
    list.Add(markPixmap(false, kSize, density));
    list.Add(markPixmap(true, kSize, density));
    return list;
}

}  // namespace tessarin
