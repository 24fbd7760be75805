/*
 * Checks what SceneLighting::Gather makes of the world's lights and render settings: the ambient
 * sum, and which lights are kept when there are too many. Lights are created as components on game
 * objects and reach Gather through RenderWorld. The result is a snapshot, so a changed light shows
 * up only in the next Gather.
 */
#include <gtest/gtest.h>

#include "host/GameObject.h"
#include "host/Transform.h"
#include "host/render/Light.h"
#include "host/render/RenderWorld.h"
#include "host/render/SceneLighting.h"
#include "support/EngineFixture.h"

namespace mm::render {
namespace {

class SceneLightingTest : public test::EngineFixture {
protected:
    Light* Add(LightType type, float intensity, glm::vec3 at = glm::vec3(0.0f)) {
        GameObject* g = GameObject::Create("Light");
        g->transform()->SetPosition(at);
        Light* l = g->AddComponent<Light>(type);
        l->SetIntensity(intensity);
        // With white light, each colour channel in the result equals the intensity.
        l->SetColor(glm::vec3(1.0f));
        return l;
    }
    SceneLighting Gather(glm::vec3 eye = glm::vec3(0.0f)) {
        RenderWorld& w = RenderWorld::Get();
        return SceneLighting::Gather(w, w.settings(), eye);
    }
};

TEST_F(SceneLightingTest, DimmingTheSunDimsTheAmbientWithIt) {
    // Gather is handed the world's settings, so the test relies on these being the same object.
    RenderSettings& s = RenderSettings::Current();
    s.ambientIntensity = 0.2f;
    s.ambientSky = glm::vec3(1.0f);
    Light* sun = Add(LightType::Directional, 0.8f);
    sun->SetAmbient(0.5f);
    sun->transform()->SetEulerAngles({90, 0, 0});  // straight down
    SceneLighting day = Gather();
    // The sun adds its intensity times its ambient share to the base: 0.2 + 0.8 * 0.5 = 0.6. At
    // intensity 0.3 the sum is 0.35.
    EXPECT_NEAR(day.ambientSky.x, 0.2f + 0.8f * 0.5f, 1e-5f);
    EXPECT_EQ(day.directionalCount, 1);
    EXPECT_NEAR(day.directionalDir[0].y, -1.0f, 1e-4f);
    EXPECT_NEAR(day.directionalColor[0].x, 0.8f, 1e-5f);
    sun->SetIntensity(0.3f);  // the clock's evening value
    SceneLighting evening = Gather();
    EXPECT_NEAR(evening.ambientSky.x, 0.2f + 0.3f * 0.5f, 1e-5f);
    EXPECT_NEAR(evening.directionalColor[0].x, 0.3f, 1e-5f);
    sun->SetIntensity(0.0f);
    // At zero intensity the sun takes up no slot, and only the base ambient of 0.2 remains.
    EXPECT_EQ(Gather().directionalCount, 0);
    EXPECT_NEAR(Gather().ambientSky.x, 0.2f, 1e-5f);
}

TEST_F(SceneLightingTest, KeepsTheBrightestSunsAndTheNearestPointLights) {
    Add(LightType::Directional, 0.2f);
    Add(LightType::Directional, 0.9f);
    Add(LightType::Directional, 0.5f);
    // Equal intensities at x = 1, 3, 5, 7, 9 and 11 leave distance from the eye to decide.
    for (int i = 0; i < 6; ++i)
        Add(LightType::Point, 1.0f, {static_cast<float>(i) * 2.0f + 1.0f, 0, 0});
    Add(LightType::Point, 1.0f, {500, 0, 0});  // far away: never picked
    const SceneLighting l = Gather();
    ASSERT_EQ(l.directionalCount, Light::MaxDirectionalLights);
    EXPECT_NEAR(l.directionalColor[0].x, 0.9f, 1e-5f);
    EXPECT_NEAR(l.directionalColor[1].x, 0.5f, 1e-5f);
    ASSERT_EQ(l.pointCount, Light::MaxPointLights);
    // The kept lights must come nearest first. The expected positions hold only while
    // MaxPointLights is at most 6, the number of lights near the eye.
    for (int i = 0; i < l.pointCount; ++i)
        EXPECT_NEAR(l.pointPosRange[static_cast<std::size_t>(i)].x, static_cast<float>(i) * 2.0f + 1.0f,
                    1e-4f);
}

}  // namespace
}  // namespace mm::render
