#include "platform/GSettingsStore.h"

#include <gio/gio.h>

namespace platform {

SettingsWrite WriteGSettingsStrings(const std::string& schema,
                                    const std::vector<std::pair<std::string, std::string>>& values,
                                    std::string& error) {
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    GSettingsSchema* found = source ? g_settings_schema_source_lookup(source, schema.c_str(), TRUE) : nullptr;
    if (!found) return SettingsWrite::SchemaMissing;

    std::vector<std::pair<std::string, std::string>> present;
    for (const auto& [key, value] : values) {
        if (!g_settings_schema_has_key(found, key.c_str())) continue;
        GSettingsSchemaKey* schemaKey = g_settings_schema_get_key(found, key.c_str());
        const bool text = g_variant_type_equal(g_settings_schema_key_get_value_type(schemaKey), G_VARIANT_TYPE_STRING);
        g_settings_schema_key_unref(schemaKey);
        if (!text) {
            g_settings_schema_unref(found);
            error = schema + " " + key + " does not hold text.";
            return SettingsWrite::Failed;
        }
        present.emplace_back(key, value);
    }

    GSettings* settings = g_settings_new_full(found, nullptr, nullptr);
    g_settings_schema_unref(found);
    g_settings_delay(settings);
    bool written = true;
    for (const auto& [key, value] : present) written = g_settings_set_string(settings, key.c_str(), value.c_str()) && written;
    g_settings_apply(settings);
    g_settings_sync();
    g_object_unref(settings);
    if (!written) {
        error = "The settings of " + schema + " could not be changed.";
        return SettingsWrite::Failed;
    }
    return SettingsWrite::Written;
}

std::string FileUri(const std::string& absolutePath) {
    gchar* uri = g_filename_to_uri(absolutePath.c_str(), nullptr, nullptr);
    if (!uri) return {};
    std::string result(uri);
    g_free(uri);
    return result;
}

}  // namespace platform
