#include "update/service.hpp"

namespace brinel::update {

void register_operations(Bridge& bridge, Environment) {
    const auto unavailable = [](const nlohmann::json&, Bridge::Reply reply, Bridge::Emit) {
        reply(false, "The update service is not configured in this build.");
    };
    bridge.set_handler(bridge_op::kUpdateCheck, unavailable);
    bridge.set_handler(bridge_op::kUpdateDownloadAndInstall, unavailable);
}

}  // namespace brinel::update
