using System;

namespace {{Namespace}}
{
	/// <summary>
	/// Summary description for {{ClassName}}.
	/// </summary>
	public class {{ClassName}}{{#if Ancestor <> '<NONE>'}} : {{Ancestor}}{{/if}}
	{
		public {{ClassName}}()
		{
			//
			// TODO: Add constructor logic here
			//
		}
	}
}
