// Hands an e-mail message to the desktop's mail client, whose compose window shows it:
// through xdg-email (started with an argument list, never through a shell), or through a
// mailto: address where xdg-email is missing. Whatever the mail client does with it is its
// own business; a failure is silent.
#pragma once

#include <QString>

namespace verbo {

void handOverMail(const QString &to, const QString &subject, const QString &body);

} // namespace verbo
