/*
 * Stacks the title, the wrapped detail and, if the note asks for it, a refresh button between two
 * equal stretches, which keeps the block vertically centred in whatever height the column gives
 * it.
 */
#include "UI/Cards/ColumnMessage.h"

#include <QLabel>
#include <QVBoxLayout>

#include "UI/Cards/RefreshButton.h"
#include "UI/Controls/Fonts.h"
#include "UI/Controls/LineText.h"

namespace vanto {

ColumnMessage::ColumnMessage(const ColumnNote& note, AIUsageService& ai, QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(3);
    v->addStretch(1);
    v->addWidget(new LineText(note.title, Fonts::text(11, QFont::Medium), Qt::white));
    auto* detail = new QLabel(note.detail);
    // The detail can contain a folder path, and QLabel would otherwise guess whether a text is
    // rich; as plain text, a "<" in it is shown literally.
    detail->setTextFormat(Qt::PlainText);
    detail->setWordWrap(true);
    detail->setFont(Fonts::text(10));
    detail->setStyleSheet(QStringLiteral("color: rgba(255,255,255,148);"));
    v->addWidget(detail);
    if (note.refresh) {
        v->addSpacing(5);
        v->addWidget(new RefreshButton(ai), 0, Qt::AlignLeft);
    }
    v->addStretch(1);
}

} // namespace vanto
