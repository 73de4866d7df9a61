/*
 * Prints how a registered highlighter divides a file into tokens. The file's editor type gives a
 * highlighter ID, the host services find the highlighter for it, and each line is written with its
 * spans below. A failed lookup ends in an EHostError before anything is printed.
 */
#include "idehost/EditorGestures.h"
#include <fstream>
#include <iomanip>
#include <ostream>
#include <sstream>
#include "platform/host/EditorOptions.h"
#include "platform/host/HostServices.h"
#include "platform/vcl/Controls.h"

namespace idehost {

void HighlightFile(TIdeHost& host, const TIdeHostOptions& options) {
  const std::string& file = options.HighlightFile;
  std::ifstream in(file, std::ios::binary);
  if (!in || !rtl::FileExists(file)) throw EHostError("file " + file + " not found");
  std::stringstream text;
  text << in.rdbuf();
  const host::TEditorTypeOptions* type = host::EditorTypeOfFile(file);
  if (!type || type->HighlighterID.empty()) throw EHostError("no highlighter for " + file);
  host::THostServices* services = host::IDEServices();
  com::IPtr<host::IOTAHighlighter> h = services ? services->FindHighlighter(type->HighlighterID) : nullptr;
  if (!h) throw EHostError("no package registered the highlighter " + type->HighlighterID + " for " + file);

  std::ostream& out = host.Out();
  out << "Highlighter: " << h->GetName() << " (" << h->GetIDString() << ")\n";
  int number = 0;
  for (const host::THighlightedLine& line : host::HighlightText(*h, text.str())) {
    // Lines count from 1. The start state is shown only when it is not zero.
    out << ++number << (line.StartState ? " [state " + rtl::IntToStr(line.StartState) + "]" : "") << ": "
        << vcl::ShownText(line.Text) << "\n";
    for (const host::THighlightSpan& s : line.Spans) {
      // Spans count from 0, while the printed columns count from 1 and include the last one: Start
      // 4 with Length 3 prints "5-7", and with Length 1 just "5".
      std::string cols = rtl::IntToStr(s.Start + 1);
      if (s.Length > 1) cols += "-" + rtl::IntToStr(s.Start + s.Length);
      out << "  " << std::left << std::setw(9) << cols << std::setw(14) << host::TokenClassName(s.TokenClass)
          << vcl::ShownText(line.Text.substr(static_cast<size_t>(s.Start), static_cast<size_t>(s.Length)))
          << "\n";
    }
  }
}

}  // namespace idehost
