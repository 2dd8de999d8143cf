// The learner hears of every data file that could not be read (damaged bytes, another
// data password, more than the file can hold): one message per file, from the first file
// the start-up reads on. Files are read before the interface language is loaded, so the
// messages wait for the event loop.
#pragma once

class QObject;

namespace verbo {

// Connects the data file layer's reports to the message popup for as long as context
// lives. A file reported again before its message is shown is named once.
void installDamageReporter(QObject *context);

} // namespace verbo
