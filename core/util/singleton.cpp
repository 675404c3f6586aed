#include "core/util/singleton.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace zindle::detail {

std::string SingletonTypeName(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                              std::free);
  std::string full = status == 0 && name ? name.get() : type.name();
  // The class's own name, as the engine shows it, without its namespaces.
  const auto colon = full.rfind("::");
  return colon == std::string::npos ? full : full.substr(colon + 2);
}

}  // namespace zindle::detail
