// The data files as JSON: {"header": {...}, "records": [...]} with the records' own field
// names (the learning file as {"headers": [A, B], "days": [...], "items": [...]}).
// DateTime values are numbers; 8-bit texts are read and written as Latin-1.
#pragma once

#include "core/recordstream.h"

#include <QJsonObject>
#include <QString>

namespace verbo::tool {

// The kind names that write accepts and their header kinds; -1 for "raw" and unknown names.
qint32 kindFromName(const QString &name, bool *known);

// Reads a whole plain record stream. False with *error for a kind that is not ours.
bool streamToJson(RecordStream &stream, QJsonObject *json, QString *error);
// Builds the plain record stream of kind from json. False with *error naming the field.
bool jsonToStream(qint32 kind, const QJsonObject &json, RecordStream *stream, QString *error);

} // namespace verbo::tool
