/*
 * A row with a caption and a framed line edit for one server address. setAddress fills the field
 * and clears any tint. address() turns the text into its stored form through normaliseServerUrl,
 * and tints and focuses the field when that fails. Typing removes the tint again.
 */
#include "desktop/ui/serveraddressedit.h"

#include "core/serveraddresses.h"
#include "widgets/ui/framededit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace verbo {

ServerAddressEdit::ServerAddressEdit(const QString &objectName, const QString &builtInAddress, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(objectName + QStringLiteral("Row"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_caption = new QLabel(this);
    m_caption->setObjectName(objectName + QStringLiteral("Label"));
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(objectName);
    m_edit->setMaxLength(200);
    m_edit->setMinimumHeight(24);
    // The built-in address is only a placeholder, shown greyed while the field is empty.
    m_edit->setPlaceholderText(builtInAddress);
    m_edit->setClearButtonEnabled(true);
    m_caption->setBuddy(m_edit);
    auto *frame = new FramedEdit(this);
    frame->setEdit(m_edit);
    frame->setMinimumHeight(27);
    row->addWidget(m_caption);
    row->addWidget(frame, 1);
    // Only the user's edits clear the tint here, since textEdited is not emitted by setText;
    // setAddress clears it itself.
    connect(m_edit, &QLineEdit::textEdited, this, [this] { m_edit->setStyleSheet(QString()); });
}

void ServerAddressEdit::setCaption(const QString &caption)
{
    m_caption->setText(caption);
    m_edit->setAccessibleName(caption);
}

void ServerAddressEdit::setAddress(const QString &address)
{
    m_edit->setText(address);
    m_edit->setStyleSheet(QString());
}

QString ServerAddressEdit::text() const { return m_edit->text(); }

bool ServerAddressEdit::address(QString *url)
{
    if (normaliseServerUrl(m_edit->text(), url))
        return true;
    m_edit->setStyleSheet(QStringLiteral("background: #ffdddd; color: black;"));
    m_edit->setFocus();
    return false;
}

} // namespace verbo
