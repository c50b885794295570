#include "Linux/DragOutQt.h"

#include <QDrag>
#include <QGuiApplication>
#include <QMimeData>
#include <QPixmap>
#include <QUrl>

#include "Linux/QtImage.h"

namespace vanto {

bool DragOutQt::available() const {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

QMimeData* DragOutQt::mimeData(const DragPayload& payload) {
    const QString value = QString::fromStdString(payload.value);
    auto* data = new QMimeData;
    switch (payload.kind) {
    case DragPayload::Kind::text:
        data->setText(value);
        break;
    case DragPayload::Kind::file:
        data->setUrls({QUrl(value)});
        break;
    case DragPayload::Kind::url:
        data->setUrls({QUrl(value)});
        data->setText(value);
        break;
    case DragPayload::Kind::none:
        delete data;
        return nullptr;
    }
    return data;
}

void DragOutQt::start(const DragPayload& payload, const ImagePtr& picture) {
    if (!available()) return;
    QMimeData* data = mimeData(payload);
    if (!data) return;
    auto* drag = new QDrag(&m_source); // Qt deletes it once the drag is over
    drag->setMimeData(data);
    if (const QImage* img = QtImage::of(picture); img && !img->isNull())
        drag->setPixmap(
            QPixmap::fromImage(img->scaled(48, 48, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    // Copy only: whatever the target asks, the user's file stays where it is.
    drag->exec(Qt::CopyAction, Qt::CopyAction);
}

} // namespace vanto
