#!/usr/bin/env python3
"""The software centre's local catalog entry, made from the metainfo file.

    catalog.py METAINFO OUT --origin NAME --media-baseurl URL --pkgname PKG --icon ICON

A metainfo file translates its description paragraph by paragraph (each <p>
and <li> with its own xml:lang); a catalog holds one whole <description> per
language, which is what a software centre shows: the English one, and beside
it one for each language the metainfo speaks. Keywords go the same way, one
<keywords> a language. The component gets the package it comes in and its
stock icon, and sits in a <components> collection of the given origin whose
screenshots are found under media_baseurl.
"""
import argparse
import xml.etree.ElementTree as ET

LANG = "{http://www.w3.org/XML/1998/namespace}lang"


def languages_of(element):
    langs = []
    for e in element.iter():
        lang = e.get(LANG)
        if lang is not None and lang not in langs:
            langs.append(lang)
    return langs


def tidy(text):
    """A paragraph's words on one line, as a software centre shows them."""
    return " ".join(text.split()) if text else text


def in_language(element, lang):
    """A copy of a description's <p> or <ul> with only the parts of one language (None: untranslated)."""
    if element.tag == "ul" or element.tag == "ol":
        items = [li for li in element if li.get(LANG) == lang]
        if not items:
            return None
        copy = ET.Element(element.tag)
        for li in items:
            item = ET.SubElement(copy, "li")
            item.text = tidy(li.text)
            item.extend(list(li))
        return copy
    if element.get(LANG) != lang:
        return None
    copy = ET.Element(element.tag)
    copy.text = tidy(element.text)
    copy.extend(list(element))
    return copy


def split_description(description):
    out = []
    for lang in [None] + languages_of(description):
        block = ET.Element("description")
        if lang:
            block.set(LANG, lang)
        for part in description:
            kept = in_language(part, lang)
            if kept is not None:
                block.append(kept)
        out.append(block)
    return out


def split_keywords(keywords):
    out = []
    for lang in [None] + languages_of(keywords):
        block = ET.Element("keywords")
        if lang:
            block.set(LANG, lang)
        for k in keywords:
            if k.get(LANG) == lang:
                ET.SubElement(block, "keyword").text = k.text
        out.append(block)
    return out


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("metainfo")
    parser.add_argument("out")
    parser.add_argument("--origin", required=True)
    parser.add_argument("--media-baseurl", required=True)
    parser.add_argument("--pkgname", required=True)
    parser.add_argument("--icon", required=True)
    a = parser.parse_args()

    component = ET.parse(a.metainfo).getroot()
    catalog = ET.Element("components", {"version": "0.16", "origin": a.origin, "media_baseurl": a.media_baseurl})
    entry = ET.SubElement(catalog, "component", dict(component.attrib))
    for child in component:
        if child.tag == "description":
            entry.extend(split_description(child))
        elif child.tag == "keywords":
            entry.extend(split_keywords(child))
        else:
            entry.append(child)
        if child.tag == "id":
            ET.SubElement(entry, "pkgname").text = a.pkgname
            ET.SubElement(entry, "icon", {"type": "stock"}).text = a.icon
    ET.indent(catalog, space="  ")
    with open(a.out, "wb") as f:
        ET.ElementTree(catalog).write(f, encoding="UTF-8", xml_declaration=True)
        f.write(b"\n")


if __name__ == "__main__":
    main()
