/*
 * Renders the Localize on the provider's own object again, or does nothing without one.
 */
#include "view/loc/relocalize_own_object.h"

#include "view/loc/localize.h"

namespace zindle {

void RelocalizeOwnObject(const engine::Component* provider) {
  if (Localize* localize = provider->GetComponent<Localize>()) localize->OnLocalize(true);
}

}  // namespace zindle
