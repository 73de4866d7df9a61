// The message services of the host: the message view as a flat list of
// lines, oldest first. A unit of THostServices (Services.h).
#pragma once
#include <string>
#include <vector>
#include "platform/host/ServiceUnit.h"
#include "platform/host/ToolsAPI.h"

namespace host {

class TMessageServices : public THostServiceUnit<IIdeMessageServices> {
public:
  // The message view, oldest first.
  std::vector<std::string> Messages;

  // IIdeMessageServices
  void AddTitleMessage(const std::string& text) override { Messages.push_back(text); }
  void ClearMessages() override { Messages.clear(); }

protected:
  TMessageServices() = default;
  ~TMessageServices() = default;
};

}  // namespace host
