/*
 * Checks variables, which hold a value and announce changes through two events. SetValue compares
 * the new value with the held one, stores it if it differs, then raises OnChanged and after it
 * OnValueChanged. Load and Awake put the initial value back without events, while ForceUpdate
 * raises both without a change. The untyped base AVariable<> reaches the same value and OnChanged
 * event through std::any, and ToString formats under the global locale.
 */
#include "core/variables/variables.h"

#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <limits>
#include <locale>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace zindle;

// Records the two change events of a variable, in order, as text.
template <class V>
struct Recorder {
  using T = typename V::ValueType;
  V& var;
  std::vector<std::string> events;
  // Only its address matters: it identifies the owner of both callbacks.
  const int owner = 0;

  // The callbacks capture this and are not removed, so a Recorder must not be moved, and its
  // variable must not raise events after the Recorder is gone.
  explicit Recorder(V& v) : var(v) {
    var.OnChanged.Add({&owner, 1, [this] { events.push_back("changed"); }});
    var.OnValueChanged.Add(
        {&owner, 2, [this](const T& value) { events.push_back("value:" + VariableText<T>::Text(value)); }});
  }
};

// Each row: a variable holding `start`; setting `same` must be silent, setting `other` must raise
// OnChanged then OnValueChanged.
template <class V>
void ExpectChangeGate(typename V::ValueType start, typename V::ValueType same, typename V::ValueType other,
                      const char* label) {
  // Adds the row's label to any failure reported below, since all rows share these lines.
  SCOPED_TRACE(label);
  V var("v", start);
  Recorder<V> rec(var);
  var.SetValue(same);
  EXPECT_TRUE(rec.events.empty()) << "an equal value raises nothing";
  var.SetValue(other);
  // An assert, because the next lines index into the list.
  ASSERT_EQ(rec.events.size(), 2u);
  EXPECT_EQ(rec.events[0], "changed");
  // rfind with position 0 tests for the prefix.
  EXPECT_EQ(rec.events[1].rfind("value:", 0), 0u);
  // Uses the variables' own equality, as a plain == would reject a stored not-a-number.
  EXPECT_TRUE(VariableEquality<typename V::ValueType>::Equals(var.Value(), other));
}

// With plain ==, a not-a-number would differ from itself and raise events on every set, so
// equality treats the two as the same. Otherwise the comparison is exact, without a tolerance.
TEST(VariableChangeGate, EqualValuesAreSilentAndOthersRaiseBothEventsInOrder) {
  const float nanF = std::numeric_limits<float>::quiet_NaN();
  const double nanD = std::numeric_limits<double>::quiet_NaN();
  ExpectChangeGate<IntVariable>(5, 5, 6, "int");
  ExpectChangeGate<BoolVariable>(true, true, false, "bool");
  ExpectChangeGate<FloatVariable>(nanF, nanF, 1.0f, "float: not-a-number equals not-a-number");
  ExpectChangeGate<FloatVariable>(0.0f, -0.0f, 1e-7f, "float: zero equals minus zero, tiny step counts");
  ExpectChangeGate<DoubleVariable>(nanD, nanD, 0.0, "double: not-a-number");
  std::string held = "main";
  // The equal text is built at run time in its own storage, so the row fails if pointers are
  // compared instead of characters.
  ExpectChangeGate<StringVariable>(held, std::string("ma") + "in", "Main", "string by content");
  ExpectChangeGate<Vector2Variable>({nanF, 1.0f}, {nanF, 1.0f}, {nanF, 1.000001f}, "vector2 componentwise");
  // Floats near 3 are about 2.4e-7 apart, so 3.0000005f really is a different value and must count
  // as a change.
  ExpectChangeGate<Vector3Variable>({1, 2, 3}, {1, 2, 3}, {1, 2, 3.0000005f}, "vector3 exactly");
}

TEST(VariableChangeGate, ReferenceVariableComparesByIdentity) {
  engine::Object a("a"), b("b");
  AVariable<engine::Object*> var("ref", &a);
  int changes = 0;
  const int owner = 0;
  var.OnChanged.Add({&owner, 1, [&] { ++changes; }});
  var.SetValue(&a);
  EXPECT_EQ(changes, 0);
  var.SetValue(&b);
  var.SetValue(nullptr);
  var.SetValue(nullptr);
  // One change for b and one for the first null; setting &a again and the second null are silent.
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(var.Value(), nullptr);
  EXPECT_EQ(var.ToString(), "null");
}

TEST(VariableEvents, ForceUpdateRaisesBothWithTheUnchangedValue) {
  IntVariable var("level", 3);
  Recorder<IntVariable> rec(var);
  var.ForceUpdate();
  EXPECT_EQ(rec.events, (std::vector<std::string>{"changed", "value:3"}));
}

// SetValue(1) raises OnChanged, whose callback sets 2. The nested round runs to its end and
// reports 2, then the outer round reads the value for OnValueChanged only now and reports 2 again.
// The test for 1 in the callback is what stops the recursion.
TEST(VariableEvents, ValueEventCarriesTheValueAsLeftByOnChanged) {
  IntVariable var("level", 0);
  std::vector<int> seen;
  const int owner = 0;
  var.OnChanged.Add({&owner, 1, [&] {
                       if (var.Value() == 1) var.SetValue(2);
                     }});
  var.OnValueChanged.Add({&owner, 2, [&](const int& v) { seen.push_back(v); }});
  var.SetValue(1);
  EXPECT_EQ(seen, (std::vector<int>{2, 2})) << "the nested round, then the outer one reading the value after it";
}

// Within OnValueChanged the value is fixed for the round. The first callback receives 6 and sets
// 7, so the nested round gives 7 to both callbacks before the outer one gives 6 to the second. A
// later callback can therefore end on an older value than the variable holds.
TEST(VariableEvents, CallbackSettingTheValueRaisesANestedRoundFirst) {
  IntVariable var("stage", 0);
  std::vector<std::string> log;
  const int owner = 0;
  var.OnChanged.Add({&owner, 1, [&] { log.push_back("changed"); }});
  var.OnValueChanged.Add({&owner, 2, [&](const int& v) {
                            log.push_back("first:" + std::to_string(v));
                            if (v == 6) var.SetValue(7);
                          }});
  var.OnValueChanged.Add({&owner, 3, [&](const int& v) { log.push_back("second:" + std::to_string(v)); }});
  var.SetValue(6);
  EXPECT_EQ(log, (std::vector<std::string>{"changed", "first:6", "changed", "first:7", "second:7", "second:6"}))
      << "the outer round goes on with the value it started with";
  EXPECT_EQ(var.Value(), 7);
}

// The value is stored before any event, so the exception leaves 10 in place while the second
// OnChanged callback and the whole of OnValueChanged are skipped. SetValue passes the exception on
// to its caller.
TEST(VariableEvents, FailingCallbackStopsTheRestButTheValueIsStored) {
  IntVariable var("coins", 0);
  std::vector<std::string> log;
  bool failChanged = true;
  const int owner = 0;
  var.OnChanged.Add({&owner, 1, [&] {
                       log.push_back("changed");
                       if (failChanged) throw std::runtime_error("display gone");
                     }});
  var.OnChanged.Add({&owner, 2, [&] { log.push_back("changed-2"); }});
  var.OnValueChanged.Add({&owner, 3, [&](const int&) { log.push_back("value"); }});
  EXPECT_THROW(var.SetValue(10), std::runtime_error);
  EXPECT_EQ(var.Value(), 10);
  EXPECT_EQ(log, (std::vector<std::string>{"changed"}));
  failChanged = false;
  log.clear();
  // Must differ from the stored 10; setting 10 again would raise nothing, even though its value
  // event never ran.
  var.SetValue(11);
  EXPECT_EQ(log, (std::vector<std::string>{"changed", "changed-2", "value"}));
}

// RegisterAutoUpdate calls the callback immediately with the present value, 4, on each
// registration, but a repeated callback is subscribed once. One unregister is therefore enough to
// leave the event empty.
TEST(VariableAutoUpdate, RegisteringTwiceCallsAtOnceTwiceThenOncePerChange) {
  IntVariable var("aim", 4);
  std::vector<int> seen;
  const int owner = 0;
  IntVariable::Callback cb(&owner, 1, [&](const int& v) { seen.push_back(v); });
  var.RegisterAutoUpdate(cb);
  var.RegisterAutoUpdate(cb);
  EXPECT_EQ(seen, (std::vector<int>{4, 4}));
  var.SetValue(5);
  EXPECT_EQ(seen, (std::vector<int>{4, 4, 5}));
  var.UnregisterAutoUpdate(cb);
  var.SetValue(6);
  EXPECT_EQ(seen, (std::vector<int>{4, 4, 5}));
  EXPECT_EQ(var.OnValueChanged.Count(), 0);
}

TEST(VariableAutoUpdate, MemberCallbackAndNullCallback) {
  struct Display {
    std::string text;
    void Show(const std::string& s) { text = s; }
  };
  StringVariable var("title", "Level 1");
  Display display;
  var.RegisterAutoUpdate({&display, &Display::Show});
  EXPECT_EQ(display.text, "Level 1");
  var.SetValue("Level 2");
  EXPECT_EQ(display.text, "Level 2");
  // A newly built callback with the same object and member function matches the registered one, so
  // callers need not keep the original.
  var.UnregisterAutoUpdate({&display, &Display::Show});
  var.SetValue("Level 3");
  EXPECT_EQ(display.text, "Level 2");
  EXPECT_THROW(var.RegisterAutoUpdate(StringVariable::Callback()), std::invalid_argument);
}

TEST(VariableLoading, LoadStartsFromTheInitialValueSilently) {
  IntVariable var("level", 1);
  var.SetValue(9);
  // Attached after the set to 9, so the list would show events from Load alone.
  Recorder<IntVariable> rec(var);
  var.Load();
  EXPECT_EQ(var.Value(), 1);
  EXPECT_TRUE(rec.events.empty());
}

TEST(VariableLoading, InitialValueChangeWaitsForTheNextLoad) {
  IntVariable var("level", 1);
  var.Load();
  Recorder<IntVariable> rec(var);
  // Changes only the starting value; the current one stays at 1 until the asset wakes again.
  var.SetInitialValue(5);
  EXPECT_EQ(var.Value(), 1);
  EXPECT_EQ(var.InitialValue(), 5);
  EXPECT_TRUE(rec.events.empty());
  var.Awake();  // the asset's wake step, as a reload runs it
  EXPECT_EQ(var.Value(), 5);
  EXPECT_TRUE(rec.events.empty());
}

TEST(VariableTypeFree, SetAndGetThroughTheBase) {
  IntVariable var("level", 1);
  AVariable<>& any = var;
  int changes = 0;
  const int owner = 0;
  any.OnChanged.Add({&owner, 1, [&] { ++changes; }});
  // The std::any must hold exactly the variable's own type, here int.
  any.SetValue(std::any(4));
  EXPECT_EQ(var.Value(), 4);
  EXPECT_EQ(std::any_cast<int>(any.GetValue()), 4);
  any.ForceUpdate();
  // One call comes from SetValue and one from ForceUpdate: the typed and untyped views share the
  // same event.
  EXPECT_EQ(changes, 2);
}

TEST(VariableTypeFree, WrongTypeThrowsAnInvalidCastAndKeepsTheValue) {
  IntVariable intVar("level", 3);
  FloatVariable floatVar("aim", 0.5f);
  StringVariable stringVar("name", "a");
  struct Case {
    const char* label;
    AVariable<>* var;
    std::any value;
  };
  // No conversion takes place, even where C++ would do one implicitly: a long is refused by an int
  // variable, and the C string is held as const char*, not std::string. An empty any is refused as
  // well, because an int has no null.
  const std::vector<Case> cases = {
      {"double into int", &intVar, std::any(3.0)},
      {"long into int", &intVar, std::any(3L)},
      {"nothing into int", &intVar, std::any()},
      {"double into float", &floatVar, std::any(0.5)},
      {"C string into string", &stringVar, std::any("a")},
      {"int into string", &stringVar, std::any(1)},
  };
  for (const auto& c : cases) {
    const std::string before = c.var->ToString();
    try {
      c.var->SetValue(c.value);
      // Reached only when SetValue did not throw.
      ADD_FAILURE() << c.label << ": no error";
    } catch (const std::bad_any_cast& e) {
      EXPECT_EQ(std::string(e.what()).rfind("[AVariable]", 0), 0u) << c.label << ": " << e.what();
    }
    EXPECT_EQ(c.var->ToString(), before) << c.label;
  }
}

// For pointers and engine references an empty any means null, unlike for value types, which refuse
// it. An any holding nullptr has the type nullptr_t rather than engine::Object*, and is accepted
// too.
TEST(VariableTypeFree, NothingSetsAReferenceVariableToNull) {
  engine::Object target("ball");
  AVariable<engine::Object*> var("ref", &target);
  AVariable<>& any = var;
  any.SetValue(std::any());
  EXPECT_EQ(var.Value(), nullptr);
  any.SetValue(std::any(&target));
  EXPECT_EQ(var.Value(), &target);
  any.SetValue(std::any(nullptr));
  EXPECT_EQ(var.Value(), nullptr);

  AVariable<engine::Ref<engine::Object>> handle("handle", engine::Ref<engine::Object>(&target));
  AVariable<>& anyHandle = handle;
  anyHandle.SetValue(std::any());
  EXPECT_EQ(handle.Value(), nullptr);
}

// Swaps the global locale for one with a comma decimal point and a dot group separator.
struct CommaLocale {
  // Leaves the grouping rule at its default, which is no grouping, so the groups of three in
  // 1.234.567 come from the N format and only the separator characters from here.
  struct Punct : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
  };
  std::locale previous;
  // std::locale::global returns the locale it replaces, which is kept for the destructor. The new
  // locale owns and deletes the facet.
  CommaLocale() : previous(std::locale::global(std::locale(std::locale::classic(), new Punct))) {}
  ~CommaLocale() { std::locale::global(previous); }
};

// Floats and doubles default to two decimals and integers to none. The locale is looked up on each
// ToString call, so the same variables change their text inside the inner block and change back
// after it.
TEST(VariableText, NumbersFollowTheCurrentCulture) {
  FloatVariable aim("aim", 1.5f);
  DoubleVariable coins("coins", 1234.5);
  IntVariable level("level", 1234567);
  EXPECT_EQ(aim.ToString(), "1.50");
  EXPECT_EQ(coins.ToString(), "1234.50");
  EXPECT_EQ(level.ToString(), "1234567");
  EXPECT_EQ(level.ToString("N0"), "1,234,567");
  EXPECT_EQ(aim.ToString("F1"), "1.5");
  {
    CommaLocale comma;
    EXPECT_EQ(aim.ToString(), "1,50");
    EXPECT_EQ(coins.ToString("N2"), "1.234,50");
    EXPECT_EQ(level.ToString("N0"), "1.234.567");
  }
  EXPECT_EQ(aim.ToString(), "1.50");
}

// Vectors keep two decimals for each component even when F0 is passed, and a bool is written with
// a capital letter.
TEST(VariableText, VariablesWithoutAFormatIgnoreIt) {
  BoolVariable flag("aiming", true);
  StringVariable name("name", "Zed");
  Vector2Variable v2("aim", {1.5f, -2.0f});
  Vector3Variable v3("pos", {0.0f, 1.0f, 2.25f});
  EXPECT_EQ(flag.ToString("0.00"), "True");
  EXPECT_EQ(BoolVariable("off", false).ToString(), "False");
  EXPECT_EQ(name.ToString("N2"), "Zed");
  EXPECT_EQ(v2.ToString("F0"), "(1.50, -2.00)");
  EXPECT_EQ(v3.ToString(), "(0.00, 1.00, 2.25)");
}

TEST(VariableConversion, AssetReadsAsItsValue) {
  IntVariable level("level", 7);
  const int& asInt = level;
  EXPECT_EQ(asInt, 7);
  FloatVariable aim("aim", 0.0f);
  // The typed SetValue takes the usual C++ conversions, unlike the std::any route, which refuses a
  // double. A float holds 0.25 exactly, so nothing is lost.
  aim.SetValue(0.25);  // a double literal converts
  EXPECT_FLOAT_EQ(aim.Value(), 0.25f);
}

}  // namespace
