/*
 * Files the write, read, array and text functions of one C++ type under its type name, so that
 * they can be looked up by that name alone.
 */
#pragma once
// Template of the function mapper; included by "vek/XFunctionMapper.h".
#include "vek/XFunctionMapper.h"
#include "vek/inline/Logger_inline.h"
#include "vek/inline/XTypeName_inline.h"

namespace vek {

template <typename T>
void XFunctionMapper::addFunction() {
    const QString name = xTypeName<T>();
    // The first registration wins: a repeated name changes none of the maps.
    if (writeFunctions.contains(name)) {
        logErrorF("XFunctionMapper::addFunction, function <$> already present", name);
        return;
    }
    writeFunctions.insert(name, &XValueFunctions<T>::write);
    readFunctions.insert(name, &XValueFunctions<T>::read);
    writeArrayFunctions.insert(name, &XValueFunctions<T>::writeArray);
    readArrayFunctions.insert(name, &XValueFunctions<T>::readArray);
    toStringFunctions.insert(name, &XValueFunctions<T>::toString);
}

}  // namespace vek
