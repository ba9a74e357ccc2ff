#include "main/base_merge.h"

#include <QStringList>
#include <numeric>
#include <optional>
#include <string>

#include "main/base_session.h"
#include "platform/platform.h"
#include "textbase/textform.h"

namespace tessarin {

namespace {

// Per kind, in kind order, as a count follows it: "групп: 2".
const char *const kKindsCounted[10] = {
    "групп",
    "комплексов",
    "формул",
    "размерностей",
    "величин",
    "единиц измерения",
    "связей величин с единицами",
    "констант",
    "описаний переменных",
    "рисунков",
};

QString countsByKind(const std::array<size_t, 10> &counts) {
    QStringList parts;
    for (size_t k = 0; k < counts.size(); ++k) {
        if (counts[k] > 0)
            parts << QStringLiteral("%1: %2").arg(QString::fromUtf8(kKindsCounted[k])).arg(counts[k]);
    }
    return parts.join(QStringLiteral(", "));
}

void showError(const QString &text) {
    platform().message(MessageKind::Error, text);
}

}  // namespace

size_t MergeReport::addedCount() const {
    return std::accumulate(added.begin(), added.end(), size_t{0});
}

size_t MergeReport::presentCount() const {
    return std::accumulate(present.begin(), present.end(), size_t{0});
}

QString readOnlyMergeMessage(const QString &file) {
    return QStringLiteral("База данных \"%1\" открыта только для чтения: данные к ней не добавлены")
        .arg(file);
}

MergeReport mergeBaseFile(BaseSession &session, const QString &file) {
    MergeReport report;
    // A stand-in for a bad file is refused by readOther, which says why.
    if (session.heldElsewhere()) {
        showError(readOnlyMergeMessage(session.file()));
        return report;
    }
    std::string text;
    std::optional<QString> unreadable;
    const BaseSession::OtherRead read = session.readOther(file, [&] {
        // A base whose objects the text form cannot tell apart or spell would
        // lose some of them on the way.
        try {
            text = textbase::export_base();
        } catch (const textbase::ExportError &e) {
            unreadable = QString::fromStdString(e.what());
        }
    });
    report.reopened = read.reopened;
    if (!read.read) return report;
    if (unreadable) {
        showError(QStringLiteral("Файл \"%1\" содержит объекты, которые нельзя добавить без потерь (%2)")
                      .arg(file, *unreadable));
        return report;
    }
    try {
        const textbase::Document documents[] = {{file.toStdString(), std::move(text)}};
        const textbase::MergeCounts counts = textbase::merge_documents(documents);
        report.added = counts.added;
        report.present = counts.present;
        report.unusedPictures = counts.unused_pictures;
        report.merged = true;
        session.confirmedChange();
    } catch (const textbase::InputError &e) {
        showError(QStringLiteral("Невозможно добавить данные из файла \"%1\" (%2)")
                      .arg(file, QString::fromStdString(e.what())));
    }
    return report;
}

QString mergeMessage(const MergeReport &report) {
    QString message = QStringLiteral("Добавлено объектов: %1").arg(report.addedCount());
    if (report.addedCount() > 0) message += QStringLiteral(" (%1)").arg(countsByKind(report.added));
    if (report.presentCount() > 0)
        message += QStringLiteral("\nУже были в базе: %1").arg(report.presentCount());
    if (report.unusedPictures > 0) {
        message += QStringLiteral(
                       "\nНе добавлено рисунков: %1 (они не относятся к добавленным формулам и комплексам)")
                       .arg(report.unusedPictures);
    }
    return message;
}

bool addBaseFromFile(BaseSession &session, const QString &file) {
    const MergeReport report = mergeBaseFile(session, file);
    if (report.merged) platform().message(MessageKind::Information, mergeMessage(report));
    return report.reopened;
}

}  // namespace tessarin
