/*
 * Inicialize collects the renderers into m_Renderes, moves the root's own to the front and drops
 * the ignored ones. Writes then go to every pair, while colour, material and most of the change
 * key are read from the front pair alone. The list is a snapshot: renderers added later are not
 * reached until Inicialize runs again. It also samples each DefaultColor, so collecting has to
 * come before recolouring if SetMaterialDefault is to bring the first colours back.
 */
#include "visuals/renderers/renderer_wrapper_group.h"

#include <algorithm>

#include "platform/engine/rendering/color_utility.h"
#include "visuals/shading/shared_material.h"

namespace zindle::visuals {

using Pair = RendererWrapperGroup::RendererPair;

// RawImage is the fallback, so a pair whose renderer has been destroyed returns null here.
engine::Component* Pair::component() const {
  if (Image) return Image.Get();
  if (Text) return Text.Get();
  if (SpriteRenderer) return SpriteRenderer.Get();
  return RawImage.Get();
}

void Pair::SetMaterialDefault() {
  if (Image) {
    Image->SetMaterial(nullptr);
  } else if (Text) {
    Text->SetMaterial(nullptr);
  } else if (SpriteRenderer) {
    SpriteRenderer->SetSharedMaterial(SharedMaterial::Instance().ALPHA.get());
  } else if (RawImage) {
    RawImage->SetMaterial(nullptr);
  }
}

void Pair::SetColor(const glm::vec4& color) {
  if (Image) {
    Image->SetColor(color);
  } else if (Text) {
    Text->SetColor(color);
  } else if (SpriteRenderer) {
    SpriteRenderer->SetColor(color);
  } else if (RawImage) {
    RawImage->SetColor(color);
  }
}

glm::vec4 Pair::GetColor() const {
  if (Image) return Image->color();
  if (Text) return Text->color();
  if (SpriteRenderer) return SpriteRenderer->color();
  if (RawImage) return RawImage->color();
  return glm::vec4(1.0f);
}

// A text's own material is reported although SetMaterial passes texts by. With a text in front,
// the group's material therefore does not follow SetMaterial.
engine::Material* Pair::GetMaterial() const {
  if (Image) return Image->material();
  if (Text) return Text->material();
  if (SpriteRenderer) return SpriteRenderer->sharedMaterial();
  if (RawImage) return RawImage->material();
  return nullptr;
}

void Pair::SetMaterial(engine::Material* material) {
  if (Image) {
    Image->SetMaterial(material);
  } else if (SpriteRenderer) {
    SpriteRenderer->SetSharedMaterial(material);
  } else if (RawImage) {
    RawImage->SetMaterial(material);
  }
}

// Reads the whole colour and writes it back with a new alpha. If the renderer is gone, GetColor
// gives white and SetColor does nothing.
void Pair::SetAlpha(float alpha) {
  glm::vec4 c = GetColor();
  c.a = alpha;
  SetColor(c);
}

void RendererWrapperGroup::SetGameObject(engine::GameObject* gameObject) {
  m_GameObject = gameObject;
  Inicialize();
}

bool RendererWrapperGroup::Inicialize() {
  // Starts afresh on each call, unlike RendererWrapper, which keeps a live renderer. The default
  // colours are thus sampled again from whatever the renderers show now.
  m_Renderes.clear();
  engine::GameObject* root = m_GameObject.Get();
  if (root == nullptr) return false;
  // Texts are collected first, so they lead when the root has no renderer of its own, and a text
  // on the root wins over another kind there.
  for (engine::Text* t : root->GetComponentsInChildren<engine::Text>()) {
    Pair p;
    p.Text = t;
    p.DefaultColor = t->color();
    m_Renderes.push_back(p);
  }
  for (engine::Image* i : root->GetComponentsInChildren<engine::Image>()) {
    Pair p;
    p.Image = i;
    p.DefaultColor = i->color();
    m_Renderes.push_back(p);
  }
  for (engine::RawImage* r : root->GetComponentsInChildren<engine::RawImage>()) {
    Pair p;
    p.RawImage = r;
    p.DefaultColor = r->color();
    m_Renderes.push_back(p);
  }
  for (engine::SpriteRenderer* s : root->GetComponentsInChildren<engine::SpriteRenderer>()) {
    Pair p;
    p.SpriteRenderer = s;
    p.DefaultColor = s->color();
    m_Renderes.push_back(p);
  }
  auto onRoot = std::find_if(m_Renderes.begin(), m_Renderes.end(),
                             [root](const Pair& p) { return p.component()->GetGameObject() == root; });
  // A swap, not a shift: child text, child image, root image becomes root image, child image,
  // child text. Only the front place matters to the readers.
  if (onRoot != m_Renderes.end()) std::iter_swap(m_Renderes.begin(), onRoot);
  // Erasing keeps the order, so the root's renderer stays in front unless the root itself is
  // ignored. Owners are matched exactly: renderers on children of an ignored object stay in the
  // list.
  std::erase_if(m_Renderes, [this](const Pair& p) {
    const engine::GameObject* owner = p.component()->GetGameObject();
    return std::any_of(m_IgnoringGameObjects.begin(), m_IgnoringGameObjects.end(),
                       [owner](const engine::Ref<engine::GameObject>& ignored) { return ignored.Get() == owner; });
  });
  return false;
}

void RendererWrapperGroup::SetColor(const glm::vec4& color) {
  for (Pair& p : m_Renderes) p.SetColor(color);
}

void RendererWrapperGroup::SetAlpha(float alpha) {
  for (Pair& p : m_Renderes) p.SetAlpha(alpha);
}

void RendererWrapperGroup::SetMaterial(engine::Material* material) {
  for (Pair& p : m_Renderes) p.SetMaterial(material);
}

void RendererWrapperGroup::SetMaterialDefault() {
  for (Pair& p : m_Renderes) p.SetMaterialDefault();
  // DefaultColor holds all four channels, so this also undoes any alpha set since collection.
  for (Pair& p : m_Renderes) p.SetColor(p.DefaultColor);
}

glm::vec4 RendererWrapperGroup::GetColor() const {
  return m_Renderes.empty() ? glm::vec4(1.0f) : m_Renderes.front().GetColor();
}

engine::Material* RendererWrapperGroup::GetMaterial() const {
  return m_Renderes.empty() ? nullptr : m_Renderes.front().GetMaterial();
}

// The key describes the front pair and the number of pairs, so a colour change on another pair
// alone leaves it equal. The sprite name and texture id are not filled for a group.
RendererChangeKey RendererWrapperGroup::GetHasCodeWraper() const {
  RendererChangeKey key;
  if (const engine::Material* material = GetMaterial()) key.materialId = material->GetInstanceID();
  key.rgba = engine::ToRgba32(GetColor());
  if (!m_Renderes.empty()) {
    const Pair& first = m_Renderes.front();
    // The front renderer may have been destroyed since collection; id and kinds are then both 0,
    // which still differs from the key of a live one.
    key.firstComponentId = first.component() != nullptr ? first.component()->GetInstanceID() : 0;
    key.kinds = (first.Image ? 1u : 0u) | (first.SpriteRenderer ? 2u : 0u) | (first.RawImage ? 4u : 0u) |
                (first.Text ? 8u : 0u);
  }
  // Pairs whose renderer is gone still count until the next Inicialize.
  key.pairs = static_cast<int>(m_Renderes.size());
  return key;
}

}  // namespace zindle::visuals
