#ifdef _WIN32

#include "platform/automation.h"

#include "base/error.h"

#include "platform/windows/wide_text.h"

#include <objbase.h>
#include <oleauto.h>

#include <algorithm>

namespace drf::platform {

namespace {

std::string bstrText(BSTR text)
{
    return text ? utf8(std::wstring_view(text, SysStringLen(text))) : std::string();
}

/// COM for the life of one object: each object initialises it on its thread and balances it.
class Apartment
{
public:
    Apartment()
        : initialised_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)))
    {}
    ~Apartment()
    {
        if (initialised_)
            CoUninitialize();
    }
    Apartment(const Apartment&) = delete;
    Apartment& operator=(const Apartment&) = delete;

private:
    bool initialised_;
};

/// A VARIANT that clears what it holds.
class Variant
{
public:
    Variant() { VariantInit(&value_); }
    ~Variant() { VariantClear(&value_); }
    Variant(const Variant&) = delete;
    Variant& operator=(const Variant&) = delete;

    VARIANT* get() { return &value_; }
    const VARIANT& operator*() const { return value_; }

private:
    VARIANT value_;
};

void toVariant(const AutomationValue& value, VARIANT& out);

/// A two-dimensional SAFEARRAY of VARIANTs, rows first; short rows are padded with empty values.
/// SafeArrayCreate takes the bounds leftmost dimension first, SafeArrayPutElement its indices
/// rightmost first.
SAFEARRAY* toSafeArray(const AutomationArray& rows)
{
    std::size_t columns = 0;
    for (const auto& row : rows)
        columns = std::max(columns, row.size());
    SAFEARRAYBOUND bounds[2] = {{static_cast<ULONG>(rows.size()), 0}, {static_cast<ULONG>(columns), 0}};
    SAFEARRAY* array = SafeArrayCreate(VT_VARIANT, 2, bounds);
    if (array == nullptr)
        throw Error("Mémoire insuffisante pour un tableau d'automation");
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            Variant cell;
            toVariant(rows[r][c], *cell.get());
            LONG indices[2] = {static_cast<LONG>(c), static_cast<LONG>(r)};
            SafeArrayPutElement(array, indices, cell.get());
        }
    return array;
}

void toVariant(const AutomationValue& value, VARIANT& out)
{
    VariantInit(&out);
    if (auto flag = std::get_if<bool>(&value.data)) {
        out.vt = VT_BOOL;
        out.boolVal = *flag ? VARIANT_TRUE : VARIANT_FALSE;
    } else if (auto integer = std::get_if<std::int64_t>(&value.data)) {
        if (*integer >= INT32_MIN && *integer <= INT32_MAX) {
            out.vt = VT_I4;
            out.lVal = static_cast<LONG>(*integer);
        } else {
            out.vt = VT_I8;
            out.llVal = *integer;
        }
    } else if (auto real = std::get_if<double>(&value.data)) {
        out.vt = VT_R8;
        out.dblVal = *real;
    } else if (auto text = std::get_if<std::string>(&value.data)) {
        std::wstring characters = wide(*text);
        out.vt = VT_BSTR;
        out.bstrVal = SysAllocStringLen(characters.data(), static_cast<UINT>(characters.size()));
    } else if (auto rows = std::get_if<AutomationArray>(&value.data)) {
        out.vt = VT_ARRAY | VT_VARIANT;
        out.parray = toSafeArray(*rows);
    }
}

AutomationValue fromVariant(const VARIANT& value);

/// A one- or two-dimensional SAFEARRAY of VARIANTs as rows; a single dimension gives one column.
AutomationArray fromSafeArray(SAFEARRAY* array)
{
    UINT dimensions = array ? SafeArrayGetDim(array) : 0;
    VARTYPE type = VT_EMPTY;
    if (dimensions < 1 || dimensions > 2 || FAILED(SafeArrayGetVartype(array, &type)) || type != VT_VARIANT)
        return {};
    LONG rowLow = 0, rowHigh = -1, columnLow = 0, columnHigh = 0;
    SafeArrayGetLBound(array, 1, &rowLow);
    SafeArrayGetUBound(array, 1, &rowHigh);
    if (dimensions == 2) {
        SafeArrayGetLBound(array, 2, &columnLow);
        SafeArrayGetUBound(array, 2, &columnHigh);
    }
    AutomationArray rows;
    for (LONG r = rowLow; r <= rowHigh; ++r) {
        std::vector<AutomationValue>& row = rows.emplace_back();
        for (LONG c = columnLow; c <= columnHigh; ++c) {
            Variant cell;
            LONG indices[2] = {dimensions == 2 ? c : r, r};
            if (SUCCEEDED(SafeArrayGetElement(array, indices, cell.get())))
                row.push_back(fromVariant(*cell));
            else
                row.emplace_back();
        }
    }
    return rows;
}

/// `value` converted by the system to `type` into `out`; the system's declarations lack a const
/// that they honour.
bool convert(const VARIANT& value, VARTYPE type, Variant& out)
{
    return SUCCEEDED(VariantChangeType(out.get(), const_cast<VARIANT*>(&value), 0, type));
}

bool isInteger(VARTYPE type)
{
    constexpr VARTYPE integers[] = {VT_I1,      VT_I2,  VT_I4,  VT_I8,  VT_INT,
                                    VT_INT_PTR, VT_UI1, VT_UI2, VT_UI4, VT_UINT};
    return std::find(std::begin(integers), std::end(integers), type) != std::end(integers);
}

AutomationValue fromVariant(const VARIANT& value)
{
    Variant converted;
    if (value.vt & VT_BYREF) {
        if (FAILED(VariantCopyInd(converted.get(), const_cast<VARIANT*>(&value))))
            return {};
        return fromVariant(*converted);
    }
    if (value.vt == (VT_ARRAY | VT_VARIANT))
        return fromSafeArray(value.parray);
    if (value.vt == VT_EMPTY || value.vt == VT_NULL)
        return {};
    if (value.vt == VT_BOOL)
        return value.boolVal != VARIANT_FALSE;
    if (value.vt == VT_BSTR)
        return bstrText(value.bstrVal);
    if (isInteger(value.vt) && convert(value, VT_I8, converted))
        return static_cast<std::int64_t>((*converted).llVal);
    if ((value.vt == VT_R4 || value.vt == VT_R8) && convert(value, VT_R8, converted))
        return (*converted).dblVal;
    if (convert(value, VT_BSTR, converted)) // dates, currency and decimals as the system writes them
        return bstrText((*converted).bstrVal);
    return {};
}

/// The text of a server's exception, freeing what it allocated.
std::string exceptionText(EXCEPINFO& exception)
{
    if (exception.pfnDeferredFillIn)
        exception.pfnDeferredFillIn(&exception);
    std::string text = bstrText(exception.bstrDescription);
    SysFreeString(exception.bstrSource);
    SysFreeString(exception.bstrDescription);
    SysFreeString(exception.bstrHelpFile);
    return text;
}

/// A COM object reached through its IDispatch interface.
class ComObject : public AutomationObject
{
public:
    ComObject(std::string className, std::unique_ptr<Apartment> apartment, IDispatch* dispatch)
        : className_(std::move(className))
        , apartment_(std::move(apartment))
        , dispatch_(dispatch)
    {}
    ~ComObject() override { dispatch_->Release(); }
    ComObject(const ComObject&) = delete;
    ComObject& operator=(const ComObject&) = delete;

    AutomationValue get(std::string_view property) override
    {
        return dispatchCall(property, DISPATCH_PROPERTYGET, {}, false);
    }

    void set(std::string_view property, const AutomationValue& value) override
    {
        AutomationValue argument = value;
        dispatchCall(property, DISPATCH_PROPERTYPUT, std::span(&argument, 1), false);
    }

protected:
    AutomationValue invoke(std::string_view method, std::span<AutomationValue> arguments) override
    {
        return dispatchCall(method, DISPATCH_METHOD | DISPATCH_PROPERTYGET, arguments, true);
    }

private:
    DISPID memberId(std::string_view member) const
    {
        std::wstring name = wide(member);
        LPOLESTR names[] = {name.data()};
        DISPID id = DISPID_UNKNOWN;
        if (FAILED(dispatch_->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id)))
            throw Error("Membre inconnu de l'objet " + className_ + " : " + std::string(member));
        return id;
    }

    /// Invokes `member`. Arrays go by reference when `arraysByReference`, and what the server left
    /// in them is copied back into `arguments`; DISPPARAMS holds the arguments last first.
    AutomationValue dispatchCall(std::string_view member, WORD flags, std::span<AutomationValue> arguments,
                                 bool arraysByReference)
    {
        DISPID id = memberId(member);
        std::size_t count = arguments.size();
        std::vector<VARIANT> passed(count);
        std::vector<SAFEARRAY*> arrays(count, nullptr);
        for (std::size_t i = 0; i < count; ++i) {
            VARIANT& slot = passed[count - 1 - i];
            toVariant(arguments[i], slot);
            if (arraysByReference && slot.vt == (VT_ARRAY | VT_VARIANT)) {
                arrays[i] = slot.parray;
                slot.vt = VT_ARRAY | VT_VARIANT | VT_BYREF;
                slot.pparray = &arrays[i];
            }
        }
        DISPID named = DISPID_PROPERTYPUT;
        DISPPARAMS parameters = {passed.data(), nullptr, static_cast<UINT>(count), 0};
        if (flags == DISPATCH_PROPERTYPUT) {
            parameters.rgdispidNamedArgs = &named;
            parameters.cNamedArgs = 1;
        }
        Variant result;
        EXCEPINFO exception = {};
        HRESULT status = dispatch_->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &parameters,
                                           result.get(), &exception, nullptr);
        for (std::size_t i = 0; i < count; ++i) {
            VARIANT& slot = passed[count - 1 - i];
            if (slot.vt & VT_BYREF) {
                arguments[i] = AutomationValue(fromSafeArray(arrays[i]));
                SafeArrayDestroy(arrays[i]);
            } else {
                VariantClear(&slot);
            }
        }
        if (FAILED(status))
            fail(member, status == DISP_E_EXCEPTION ? exceptionText(exception) : std::string());
        return fromVariant(*result);
    }

    [[noreturn]] void fail(std::string_view member, const std::string& reason) const
    {
        std::string message = "Échec de " + std::string(member) + " de l'objet " + className_;
        throw Error(reason.empty() ? message : message + " : " + reason);
    }

    std::string className_;
    std::unique_ptr<Apartment> apartment_;
    IDispatch* dispatch_;
};

} // namespace

std::unique_ptr<AutomationObject> createSystemAutomationObject(std::string_view className)
{
    auto apartment = std::make_unique<Apartment>();
    std::wstring progId = wide(className);
    CLSID classId;
    if (progId.empty() || FAILED(CLSIDFromProgID(progId.c_str(), &classId)))
        return nullptr;
    IDispatch* dispatch = nullptr;
    if (FAILED(CoCreateInstance(classId, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, IID_IDispatch,
                                reinterpret_cast<void**>(&dispatch))))
        return nullptr;
    return std::make_unique<ComObject>(std::string(className), std::move(apartment), dispatch);
}

} // namespace drf::platform

#endif
