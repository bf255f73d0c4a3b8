// Puts formatted text read from the help file into a Qt text document for the settings dialog's help view.
#pragma once

#include "core/rich_text.h"

class QTextDocument;

namespace platform {

// Replaces the document's content. Runs keep the document's default font family; a line break inside a
// paragraph becomes a line separator, so that each paragraph stays one block. A view showing the document
// has its cursor carried to the end by the insertions; move it to the start to show the text from its top.
void fillDocument(QTextDocument& document, const RichText& text);

} // namespace platform
