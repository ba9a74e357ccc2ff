// The pictures come out whole on the test platform: the theme behind the
// desktop's has every command's icon, the application icon renders from its
// SVG at any size, and the kind pictures match the screen's density.
#include <gtest/gtest.h>

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QScreen>

#include "main/commands.h"
#include "main/icons.h"

namespace tessarin {
namespace {

bool hasPaint(const QPixmap &pixmap) {
    const QImage image = pixmap.toImage();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0) return true;
    return false;
}

TEST(Icons, EveryPlainCommandHasAThemeIcon) {
    for (const CommandInfo &command : commandTable()) {
        if (command.style != CommandStyle::Plain) continue;  // check marks, not pictures
        const QString name = QString::fromLatin1(command.name);
        SCOPED_TRACE(command.name);
        ASSERT_FALSE(commandIconName(name).isEmpty());
        EXPECT_TRUE(QIcon::hasThemeIcon(commandIconName(name)));
        EXPECT_TRUE(hasPaint(commandIcon(name).pixmap(22, 22)));
    }
    EXPECT_TRUE(commandIcon(QStringLiteral("NoSuchAction")).isNull());
}

TEST(Icons, ApplicationIconRendersAtEverySize) {
    const QIcon icon = applicationIcon();
    for (int size : {16, 32, 48, 256}) {
        const QPixmap pixmap = icon.pixmap(size, size);
        EXPECT_EQ(pixmap.deviceIndependentSize().toSize(), QSize(size, size));
        EXPECT_TRUE(hasPaint(pixmap));
    }
}

TEST(Icons, KindPicturesAreDrawnForTheScreensDensity) {
    const TImageList list = kindImageList();
    // A blank, the ten kinds, then the not-chosen and chosen marks.
    ASSERT_EQ(list.Count(), 13);
    const qreal density = QApplication::primaryScreen()->devicePixelRatio();
    for (int kind = 1; kind <= 12; ++kind) {
        const QPixmap image = list.Image(kind);
        EXPECT_EQ(image.deviceIndependentSize().toSize(), QSize(16, 16));
        EXPECT_EQ(image.width(), qRound(16 * density));
        EXPECT_TRUE(hasPaint(image));
    }
}

}  // namespace
}  // namespace tessarin
