// Reading multipart/form-data bodies: the voice requests and the support form arrive so.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace verbo::server {

struct FormField {
    QByteArray name;
    QByteArray value;
};

struct FormData {
    QList<FormField> fields; // in the order they arrived
    QString error; // "" when the body was read

    bool ok() const { return error.isEmpty(); }
    bool has(const QByteArray &name) const;
    QByteArray value(const QByteArray &name) const; // empty when absent
};

// Reads body under the Content-Type header contentType. Refuses anything but
// multipart/form-data with a boundary, a body that does not end with the closing
// delimiter, parts without a field name, file parts, repeated names and more than
// maxFields fields.
FormData parseFormData(const QByteArray &contentType, const QByteArray &body, int maxFields = 16);

} // namespace verbo::server
