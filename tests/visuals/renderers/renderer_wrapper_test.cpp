/*
 * Checks RendererWrapper, which gives one interface to whichever renderer an object has, and
 * RendererWrapperGroup, which does the same for a whole tree. SetGameObject picks the renderers,
 * later calls go to those, and Inicialize searches again after components change. Both produce a
 * key that can be compared to notice a new look. The group also remembers the colours found when
 * it was built and can restore them.
 */
#include "visuals/renderers/renderer_wrapper.h"

#include <gtest/gtest.h>

#include "tests/support/visual_materials_fixture.h"
#include "visuals/renderers/renderer_wrapper_group.h"
#include "visuals/renderers/texture_helper.h"

namespace {

using zindle::visuals::RendererWrapper;
using zindle::visuals::RendererWrapperGroup;
using zindle::visuals::TextureHelper;

class RendererWrapperTest : public visualstest::VisualMaterialsTest {};

TEST_F(RendererWrapperTest, AnObjectWithAnImageAndASpriteRendererIsAdaptedThroughTheImage) {
  engine::Image* image = MakeRenderer("both");
  auto* sprite = image->GetGameObject()->AddComponent<engine::SpriteRenderer>();
  RendererWrapper w;
  w.SetGameObject(image->GetGameObject());
  // The image wins over the sprite renderer on the same object, and colour writes go to the image
  // alone.
  EXPECT_TRUE(w.IsImage());
  EXPECT_FALSE(w.IsSpriteRenderer());
  w.SetColor({1, 0, 0, 1});
  EXPECT_EQ(image->color(), glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(sprite->color(), glm::vec4(1.0f));
}

TEST_F(RendererWrapperTest, WithoutARendererColourIsWhiteAlphaZeroAndWritesDoNothing) {
  engine::GameObject* go = engine::GameObject::Create("bare");
  RendererWrapper w;
  w.SetGameObject(go);
  EXPECT_TRUE(w.IsEmpty());
  // The two fallbacks are separate: the colour is opaque white, yet GetAlpha gives 0, not that
  // colour's alpha of 1.
  EXPECT_EQ(w.GetColor(), glm::vec4(1.0f));
  EXPECT_EQ(w.GetAlpha(), 0.0f);
  w.SetColor({0, 0, 0, 1});
  w.SetMaterialDefault();
  EXPECT_EQ(w.GetMaterial(), nullptr);
  // A renderer added later is found by the next Inicialize.
  go->AddComponent<engine::RawImage>();
  EXPECT_TRUE(w.Inicialize());
  EXPECT_TRUE(w.IsRawImage());
}

TEST_F(RendererWrapperTest, DefaultMaterialsDifferByKind) {
  auto material = engine::CreateMaterial("qr/anim/FireSheet");
  engine::Image* image = MakeRenderer("image");
  auto* sprite = MakeRenderer<engine::SpriteRenderer>("sprite");
  RendererWrapper onImage, onSprite;
  onImage.SetGameObject(image->GetGameObject());
  onSprite.SetGameObject(sprite->GetGameObject());
  onImage.SetMaterial(material.get());
  onSprite.SetMaterial(material.get());
  EXPECT_EQ(image->material(), material.get());
  EXPECT_EQ(sprite->sharedMaterial(), material.get());
  // The default depends on the kind of renderer found: an image goes back to null, a sprite
  // renderer is given the shared ALPHA material.
  onImage.SetMaterialDefault();
  onSprite.SetMaterialDefault();
  EXPECT_EQ(image->material(), nullptr);
  EXPECT_EQ(sprite->sharedMaterial(), shared().ALPHA.get());
}

TEST_F(RendererWrapperTest, TheChangeKeyChangesWithSpriteMaterialColourOrKindOnly) {
  engine::Image* image = MakeRenderer("image");
  image->SetSprite("coin");
  RendererWrapper w;
  w.SetGameObject(image->GetGameObject());
  const auto first = w.GetHasCodeWraper();
  EXPECT_EQ(w.GetHasCodeWraper(), first);
  // The fill amount is outside the key, so comparing keys does not reveal such a change.
  image->SetFillAmount(0.5f);
  EXPECT_EQ(w.GetHasCodeWraper(), first);
  image->SetSprite("star");
  const auto sprite = w.GetHasCodeWraper();
  EXPECT_NE(sprite, first);
  auto material = engine::CreateMaterial("qr/anim/FireSheet");
  w.SetMaterial(material.get());
  const auto withMaterial = w.GetHasCodeWraper();
  EXPECT_NE(withMaterial, sprite);
  w.SetAlpha(0.5f);
  EXPECT_NE(w.GetHasCodeWraper(), withMaterial);
  EXPECT_NE(first.ToString(), sprite.ToString());
}

TEST_F(RendererWrapperTest, AtlasSpritesGiveTheirRectangleInTextureCoordinates) {
  engine::Image* image = MakeRenderer("image");
  image->SetSprite("coin");
  EXPECT_TRUE(TextureHelper::IsSubTexture(image));
  // These are x, y, width and height in texture coordinates: coin starts a quarter in on both axes
  // and is an eighth wide and half high.
  EXPECT_EQ(TextureHelper::GetUvInAtlasVector4(image), glm::vec4(0.25f, 0.25f, 0.125f, 0.5f));
  RendererWrapper w;
  w.SetGameObject(image->GetGameObject());
  EXPECT_EQ(w.GetTextureCoords(), glm::vec4(0.25f, 0.25f, 0.125f, 0.5f));
  image->SetSprite("panel");
  EXPECT_FALSE(TextureHelper::IsSubTexture(image));
  EXPECT_EQ(w.GetTextureCoords(), glm::vec4(0, 0, 1, 1));
  image->SetSprite("");
  EXPECT_FALSE(TextureHelper::IsSubTexture(image));
  EXPECT_FALSE(TextureHelper::IsSubTexture(static_cast<const engine::RawImage*>(nullptr)));
}

TEST_F(RendererWrapperTest, ARawImageTakesTheSpritesTexture) {
  auto* raw = MakeRenderer<engine::RawImage>("raw");
  RendererWrapper w;
  w.SetGameObject(raw->GetGameObject());
  w.SetSprite("coin");
  // coin is a part of the atlas texture, and the raw image is given that texture rather than a
  // sprite.
  EXPECT_EQ(raw->texture(), "atlas");
  EXPECT_EQ(w.GetSprite(), "");
}

class RendererGroupTest : public visualstest::VisualMaterialsTest {
 protected:
  RendererGroupTest() {
    root = engine::GameObject::Create("root");
    label = MakeRenderer<engine::Text>("label", root->GetTransform());
    icon = MakeRenderer("icon", root->GetTransform());
    // The icon is green before a group is built, which lets a later restore be told apart from a
    // reset to white.
    icon->SetColor({0, 1, 0, 1});
    custom = engine::CreateMaterial("qr/anim/FireSheet");
    badge = MakeRenderer("badge", root->GetTransform());
    badge->SetMaterial(custom.get());
  }
  engine::GameObject* root;
  engine::Text* label;
  engine::Image* icon;
  engine::Image* badge;
  zindle::visuals::MaterialPtr custom;
};

TEST_F(RendererGroupTest, TheRootsRendererComesFirstAndOtherwiseTextsLead) {
  RendererWrapperGroup group;
  group.SetGameObject(root);
  ASSERT_EQ(group.pairs().size(), 3u);
  EXPECT_TRUE(group.pairs()[0].Text);
  auto* own = root->AddComponent<engine::Image>();
  // Inicialize builds the pairs anew: the image on the root joins as the fourth pair and goes
  // ahead of the text.
  group.Inicialize();
  ASSERT_EQ(group.pairs().size(), 4u);
  EXPECT_EQ(group.pairs()[0].Image.Get(), own);
}

TEST_F(RendererGroupTest, TextsTakeColoursButKeepTheirMaterialAndDefaultsRestoreTheBuildColours) {
  RendererWrapperGroup group;
  group.SetGameObject(root);
  auto look = engine::CreateMaterial("DynamicMaterial/ColorOperation/Overlay");
  group.SetMaterial(look.get());
  group.SetColor({1, 0, 0, 1});
  EXPECT_EQ(label->material(), nullptr);
  EXPECT_EQ(label->color(), glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(icon->material(), look.get());
  // Colours return to what they were at build time: green for the icon, white for the label.
  group.SetMaterialDefault();
  EXPECT_EQ(icon->material(), nullptr);
  EXPECT_EQ(icon->color(), glm::vec4(0, 1, 0, 1));
  EXPECT_EQ(label->color(), glm::vec4(1.0f));
}

TEST_F(RendererGroupTest, IgnoredRenderersKeepTheirOwnMaterialAtBuildTime) {
  RendererWrapperGroup group;
  // The list is filled before SetGameObject, because that call builds the pairs. A null entry is
  // skipped, leaving label and icon.
  group.m_IgnoringGameObjects = {badge->GetGameObject(), nullptr};
  group.SetGameObject(root);
  EXPECT_EQ(group.pairs().size(), 2u);
  EXPECT_EQ(badge->material(), custom.get());
  group.SetColor({1, 0, 0, 1});
  EXPECT_EQ(badge->color(), glm::vec4(1.0f));
}

TEST_F(RendererGroupTest, TheGroupKeyCountsThePairsAndFollowsTheFirstOnesColour) {
  RendererWrapperGroup group;
  group.SetGameObject(root);
  const auto key = group.GetHasCodeWraper();
  EXPECT_EQ(key.pairs, 3);
  group.SetAlpha(0.5f);
  // The first pair's colour is part of the key, so an alpha of 0.5 in place of 1 changes it.
  EXPECT_NE(group.GetHasCodeWraper(), key);
  EXPECT_FLOAT_EQ(icon->color().a, 0.5f);
  // An empty group has no first pair to ask, so the colour falls back to white and the material to
  // null.
  RendererWrapperGroup empty;
  empty.SetGameObject(engine::GameObject::Create("nothing"));
  EXPECT_EQ(empty.GetColor(), glm::vec4(1.0f));
  EXPECT_EQ(empty.GetMaterial(), nullptr);
}

}  // namespace
