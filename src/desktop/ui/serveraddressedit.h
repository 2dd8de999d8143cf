// A caption and a framed field for the address of one of the program's servers, with the
// built-in address shown greyed while the field is empty. Used by the voice options (the
// voice server) and the update tab (updates, news and support messages).
#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;

namespace verbo {

class ServerAddressEdit : public QWidget {
    Q_OBJECT
public:
    ServerAddressEdit(const QString &objectName, const QString &builtInAddress, QWidget *parent = nullptr);
    void setCaption(const QString &caption);
    // What the field holds (empty: the built-in server).
    void setAddress(const QString &address);
    QString text() const;
    // The address in its stored form; false when the field holds no valid address (then the
    // field is tinted and takes the focus).
    bool address(QString *url);

    QLineEdit *edit() const { return m_edit; }

private:
    QLabel *m_caption = nullptr;
    QLineEdit *m_edit = nullptr;
};

} // namespace verbo
