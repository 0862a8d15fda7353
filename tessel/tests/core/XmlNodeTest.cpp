#include "CoreTestText.h"

#include "tessel/CException.h"
#include "tessel/CXmlNode.h"
#include "tessel/CXmlProperty.h"
#include "tessel/IString.h"
#include "tessel/cast.h"
#include "tessel/numberText.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace tessel;

namespace {

P<CXmlNode> element(const char16_t* name) {
    return make<CXmlNode>(nullptr, eXmlElement, String(name));
}

std::vector<std::string> namesOf(const P<IConstEnum>& nodes) {
    std::vector<std::string> names;
    while (nodes->hasMoreElements()) {
        P<IBase> item = nodes->next();
        names.push_back(textOf(checkedCast<CXmlNode>(item.get())->getName()));
    }
    return names;
}

} // namespace

TEST(XmlProperty, BoolReadsNumbersAndWordsAndFallsBackOnAnythingElse) {
    struct Case {
        const char16_t* value;
        std::optional<bool> expected; // none: the default
    };
    const Case cases[] = {
        {u"1", true},  {u"5", true},      {u"0", false}, {u"-3", false}, {u"TRUE", true},
        {u"False", false}, {u"yes", std::nullopt}, {u"", std::nullopt}, {u"1.5", std::nullopt},
    };
    for (const Case& c : cases) {
        P<CXmlNode> node = element(u"e");
        node->setProperty(u"flag", String(c.value));
        for (bool fallback : {false, true})
            EXPECT_EQ(c.expected.value_or(fallback), node->getPropertyBool(u"flag", fallback))
                << textOf(String(c.value)) << " default " << fallback;
    }
    EXPECT_TRUE(element(u"e")->getPropertyBool(u"missing", true));
}

TEST(XmlProperty, TypedValuesAreWrittenAsTextAndReadBack) {
    P<CXmlNode> node = element(u"e");
    node->setProperty(u"on", true)->setProperty(u"off", false)->setProperty(u"count", int32_t(-42));
    EXPECT_EQ(String(u"1"), node->getPropertyString(u"on", u""));
    EXPECT_EQ(String(u"0"), node->getPropertyString(u"off", u""));
    EXPECT_TRUE(node->getPropertyBool(u"on", false));
    EXPECT_FALSE(node->getPropertyBool(u"off", true));
    EXPECT_EQ(-42, node->getPropertyInt(u"count", 0));
    EXPECT_EQ(-42, node->getPropertyInt64(u"count", 0));

    // "%f" where it keeps the value; the full text where six decimals would lose it.
    node->setProperty(u"half", 0.5);
    EXPECT_EQ(String(u"0.500000"), node->getPropertyString(u"half", u""));
    for (double value : {1e-7, 1.0 / 3.0, 123456789.125, -2.5e300}) {
        node->setProperty(u"x", value);
        EXPECT_EQ(value, node->getPropertyDouble(u"x", 0.0)) << textOf(node->getPropertyString(u"x", u""));
    }
    node->setProperty(u"tiny", 1e-7);
    EXPECT_EQ(String(u"1e-07"), node->getPropertyString(u"tiny", u""));

    // Bad numbers give the default, never an error.
    node->setProperty(u"bad", u"12a");
    EXPECT_EQ(7, node->getPropertyInt(u"bad", 7));
    EXPECT_EQ(7, node->getPropertyInt64(u"bad", 7));
    EXPECT_EQ(0.25, node->getPropertyDouble(u"bad", 0.25));
    EXPECT_EQ(9, node->getPropertyInt(u"missing", 9));

    // A text literal is a text, not a bool.
    node->setProperty(u"text", u"yes");
    EXPECT_EQ(String(u"yes"), node->getPropertyString(u"text", u""));
}

TEST(XmlNode, ChildNamesIgnoreCasePropertyNamesDoNot) {
    P<CXmlNode> root = element(u"root");
    root->addChild(eXmlElement, u"Color");
    root->addChild(eXmlComment, u"note");
    root->addChild(eXmlElement, u"COLOR");
    root->setProperty(u"Name", u"x");

    EXPECT_EQ((std::vector<std::string>{"Color", "COLOR"}), namesOf(root->getChildren(u"color")));
    EXPECT_EQ((std::vector<std::string>{"Color", "note", "COLOR"}), namesOf(root->getChildren()));
    EXPECT_EQ(String(u"Color"), root->getChild(u"cOlOr")->getName());
    EXPECT_FALSE(root->getChild(u"colour"));
    EXPECT_EQ(String(u"x"), root->getPropertyString(u"Name", u"-"));
    EXPECT_EQ(String(u"-"), root->getPropertyString(u"name", u"-"));

    // Setting an existing property replaces it in place; removing takes the first match.
    root->setProperty(u"Other", u"y")->setProperty(u"Name", u"z");
    P<IConstEnum> properties = root->getProperties();
    std::vector<std::string> seen;
    while (properties->hasMoreElements()) {
        P<IBase> item = properties->next();
        CXmlProperty* property = checkedCast<CXmlProperty>(item.get());
        seen.push_back(textOf(property->getName()) + "=" + textOf(property->getValue()));
    }
    EXPECT_EQ((std::vector<std::string>{"Name=z", "Other=y"}), seen);
    root->removeProperty(u"Name");
    root->removeProperty(u"absent");
    EXPECT_EQ(String(u"-"), root->getPropertyString(u"Name", u"-"));
}

TEST(XmlNode, TextAndValueFollowTheNodeKind) {
    P<CXmlNode> node = element(u"e");
    EXPECT_EQ(String(u""), node->getText());
    node->setText(u"first");
    EXPECT_EQ(String(u"first"), node->getText());
    EXPECT_EQ(eXmlText, node->getFirstChild()->getType());
    node->setText(u"second");
    EXPECT_EQ(String(u"second"), node->getText());

    // An element's value is its name: getValue and setValue leave it alone.
    EXPECT_EQ(String(u""), node->getValue());
    node->setValue(u"renamed");
    EXPECT_EQ(String(u"e"), node->getName());

    // With an element as first child, setText changes nothing.
    P<CXmlNode> parent = element(u"p");
    parent->addChild(eXmlElement, u"child");
    parent->setText(u"lost");
    EXPECT_EQ(String(u"child"), parent->getFirstChild()->getName());
    EXPECT_EQ(String(u""), parent->getText());
    EXPECT_EQ(1, parent->getChildren()->getCount());

    P<CXmlNode> comment = make<CXmlNode>(nullptr, eXmlComment, String(u"c"));
    comment->setValue(u"changed");
    EXPECT_EQ(String(u"changed"), comment->getValue());
    EXPECT_EQ(-1, comment->getLine());
    EXPECT_EQ(-1, comment->getColumn());
}

TEST(XmlNode, CloneIsDeepAndKeepsProperties) {
    P<CXmlNode> parent = element(u"parent");
    P<CXmlNode> node = parent->addChild(eXmlElement, u"item");
    node->setProperty(u"id", int32_t(3));
    node->addChild(eXmlElement, u"inner")->setText(u"text");

    P<CXmlNode> copy = node->clone();
    EXPECT_EQ(parent.get(), copy->getParent().get());
    EXPECT_EQ(3, copy->getPropertyInt(u"id", 0));
    P<CXmlNode> inner = copy->getChild(u"inner");
    ASSERT_TRUE(inner);
    EXPECT_NE(node->getChild(u"inner").get(), inner.get());
    EXPECT_EQ(copy.get(), inner->getParent().get());
    EXPECT_EQ(String(u"text"), inner->getText());

    // The copy is independent of the original.
    copy->setProperty(u"id", int32_t(4));
    inner->setText(u"changed");
    EXPECT_EQ(3, node->getPropertyInt(u"id", 0));
    EXPECT_EQ(String(u"text"), node->getChild(u"inner")->getText());
}

TEST(XmlNode, ParentLinkIsNullOnceTheParentIsGone) {
    P<CXmlNode> child;
    {
        P<CXmlNode> parent = element(u"parent");
        child = parent->addChild(eXmlElement, u"child");
        EXPECT_EQ(parent.get(), child->getParent().get());
    }
    EXPECT_FALSE(child->getParent());
    // Still usable on its own.
    child->setText(u"kept");
    EXPECT_EQ(String(u"kept"), child->getText());
}

TEST(XmlNode, AddingANodeIntoItsOwnSubtreeIsRefused) {
    P<CXmlNode> root = element(u"root");
    P<CXmlNode> child = root->addChild(eXmlElement, u"child");
    EXPECT_THROW(child->addChild(root.get()), CInvalidArgError);
    EXPECT_THROW(root->addChild(root.get()), CInvalidArgError);
    // A node from elsewhere is appended as it is, parent link unchanged.
    P<CXmlNode> other = element(u"other");
    EXPECT_EQ(other.get(), root->addChild(other.get()).get());
    EXPECT_FALSE(other->getParent());
    EXPECT_EQ(2, root->getChildren()->getCount());
}
